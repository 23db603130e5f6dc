// The PNG writer's row filters: each filter a loop of its own over the row, which the compiler
// runs on whole vectors.
#include "tools/egntool/png_filter.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

enum { PNG_FILTER_COUNT = 5, PNG_RGB_BYTES = 3 };

size_t PngRowBytes(const PngPicture& picture) {
  if (picture.kind != PNG_KIND_PALETTE) return static_cast<size_t>(picture.width) * PNG_RGB_BYTES;
  return (static_cast<size_t>(picture.width) * static_cast<size_t>(picture.bitDepth) + 7) / 8;
}

// The row in PNG's layout: palette rows are already packed as PNG packs them; RGB rows are taken
// from blue, green, red (and an unused fourth byte).
static void PngTakeRow(const PngPicture& picture, const unsigned char* row, unsigned char* rgb,
                       size_t rowBytes) {
  if (picture.kind == PNG_KIND_PALETTE) {
    memcpy(rgb, row, rowBytes);
    return;
  }
  const size_t step = picture.kind == PNG_KIND_BGRX ? 4 : 3;
  for (uint32_t x = 0; x < picture.width; x++, row += step, rgb += PNG_RGB_BYTES) {
    rgb[0] = row[2];
    rgb[1] = row[1];
    rgb[2] = row[0];
  }
}

static unsigned char PngPaeth(unsigned char a, unsigned char b, unsigned char c) {
  const int pa = abs(b - c), pb = abs(a - c), pc = abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The sum of a filtered row's bytes taken as signed values, without their signs: libpng's measure.
static uint64_t PngRowWeight(const unsigned char* bytes, size_t length) {
  uint64_t sum = 0;
  for (size_t i = 0; i < length; i++)
    sum += static_cast<unsigned>(abs(static_cast<signed char>(bytes[i])));
  return sum;
}

// Writes the filter byte and the filtered row at out: the row as it is for palette pictures,
// otherwise the filter of smallest weight, the first of equal weights. row and above have three
// zero bytes before them, the pixel left of the first; candidates holds 4 rows of scratch. Each
// filter is a loop of its own, which the compiler can run on whole vectors.
static void PngFilterRow(const unsigned char* row, const unsigned char* above, size_t rowBytes,
                         int choose, unsigned char* out, unsigned char* candidates) {
  out[0] = 0;
  if (!choose) {
    memcpy(out + 1, row, rowBytes);
    return;
  }
  const unsigned char* left = row - PNG_RGB_BYTES;
  const unsigned char* upLeft = above - PNG_RGB_BYTES;
  unsigned char* sub = candidates;
  unsigned char* up = sub + rowBytes;
  unsigned char* average = up + rowBytes;
  unsigned char* paeth = average + rowBytes;
  for (size_t i = 0; i < rowBytes; i++) sub[i] = static_cast<unsigned char>(row[i] - left[i]);
  for (size_t i = 0; i < rowBytes; i++) up[i] = static_cast<unsigned char>(row[i] - above[i]);
  for (size_t i = 0; i < rowBytes; i++)
    average[i] = static_cast<unsigned char>(row[i] - ((left[i] + above[i]) >> 1));
  for (size_t i = 0; i < rowBytes; i++)
    paeth[i] = static_cast<unsigned char>(row[i] - PngPaeth(left[i], above[i], upLeft[i]));
  const unsigned char* filtered[PNG_FILTER_COUNT] = {row, sub, up, average, paeth};
  int best = 0;
  uint64_t bestWeight = PngRowWeight(row, rowBytes);
  for (int f = 1; f < PNG_FILTER_COUNT; f++) {
    const uint64_t weight = PngRowWeight(filtered[f], rowBytes);
    if (weight < bestWeight) {
      best = f;
      bestWeight = weight;
    }
  }
  out[0] = static_cast<unsigned char>(best);
  memcpy(out + 1, filtered[best], rowBytes);
}

unsigned char* PngFilterImage(const PngPicture& picture, unsigned char* scratch,
                              size_t* filteredLength) {
  const size_t rowBytes = PngRowBytes(picture);
  const size_t lineBytes = 1 + rowBytes;
  *filteredLength = lineBytes * picture.height;
  unsigned char* filtered = static_cast<unsigned char*>(malloc(*filteredLength));
  // Two rows in PNG's layout, this one and the one above, which starts as zeros, each after the
  // three zero bytes left of its first pixel; then the filters' four candidate rows.
  const size_t rowRoom = PNG_RGB_BYTES + rowBytes;
  const size_t rowsSize =
      rowBytes <= (SIZE_MAX - 2 * PNG_RGB_BYTES) / 6 ? 2 * rowRoom + 4 * rowBytes : 0;
  unsigned char* rows = rowsSize != 0 ? static_cast<unsigned char*>(calloc(1, rowsSize)) : nullptr;
  if (filtered == nullptr || rows == nullptr) {
    free(filtered);
    free(rows);
    return nullptr;
  }
  unsigned char* row = rows + PNG_RGB_BYTES;
  unsigned char* above = rows + rowRoom + PNG_RGB_BYTES;
  unsigned char* candidates = rows + 2 * rowRoom;
  const int choose = picture.kind != PNG_KIND_PALETTE;
  for (uint32_t y = 0; y < picture.height; y++) {
    PngTakeRow(picture, picture.row(picture.source, y, scratch), row, rowBytes);
    PngFilterRow(row, above, rowBytes, choose, filtered + static_cast<size_t>(y) * lineBytes,
                 candidates);
    unsigned char* swap = above;
    above = row;
    row = swap;
  }
  free(rows);
  return filtered;
}
