// Area-averaging shrink. Coordinates are scaled by the other side's length, so that source pixel x
// covers [x * outWidth, (x + 1) * outWidth) and output pixel i covers [i * sourceWidth,
// (i + 1) * sourceWidth): every overlap is a whole number and the sums are exact. As no output
// pixel is smaller than a source pixel, a source pixel falls on one output pixel or on two
// neighbours, and the output column and row a pixel starts in advance by at most one a pixel.
#include "surface/box_scale.h"

#include <stdlib.h>
#include <string.h>

// An output value is at most 255 x the source area, rounded by adding half the area: it fits in
// 64 bits while the area stays under 2^56.
static const uint64_t LARGEST_AREA = 1ull << 56;

void BoxFitSize(uint32_t width, uint32_t height, uint32_t limit, uint32_t* fitWidth,
                uint32_t* fitHeight) {
  *fitWidth = width;
  *fitHeight = height;
  if (width <= limit && height <= limit) return;
  uint64_t longer = width > height ? width : height;
  uint64_t w = (static_cast<uint64_t>(width) * limit + longer / 2) / longer;
  uint64_t h = (static_cast<uint64_t>(height) * limit + longer / 2) / longer;
  *fitWidth = w ? static_cast<uint32_t>(w) : 1;
  *fitHeight = h ? static_cast<uint32_t>(h) : 1;
}

// Starts the source row sourceRow: no pixel of it summed yet.
static void BoxStartRow(BoxScaler* scaler) {
  scaler->sourceColumn = 0;
  scaler->cell = 0;
  scaler->cellEnd = scaler->sourceWidth;
  memset(scaler->rowSums, 0, static_cast<size_t>(scaler->outWidth) * 3 * sizeof(uint64_t));
}

int BoxScaleBegin(BoxScaler* scaler, uint32_t sourceWidth, uint32_t sourceHeight, uint32_t outWidth,
                  uint32_t outHeight) {
  memset(scaler, 0, sizeof *scaler);
  if (outWidth == 0 || outHeight == 0 || outWidth > sourceWidth || outHeight > sourceHeight ||
      static_cast<uint64_t>(sourceWidth) * sourceHeight > LARGEST_AREA) {
    return 0;
  }
  uint64_t pixelBytes = static_cast<uint64_t>(outWidth) * outHeight * 3;
  if (pixelBytes > SIZE_MAX) return 0;
  size_t rowValues = static_cast<size_t>(outWidth) * 3;
  scaler->rowSums = static_cast<uint64_t*>(calloc(rowValues, sizeof(uint64_t)));
  scaler->outSums = static_cast<uint64_t*>(calloc(rowValues, 2 * sizeof(uint64_t)));
  scaler->pixels = static_cast<unsigned char*>(malloc(static_cast<size_t>(pixelBytes)));
  if (scaler->rowSums == nullptr || scaler->outSums == nullptr || scaler->pixels == nullptr) {
    BoxScaleEnd(scaler);
    return 0;
  }
  scaler->sourceWidth = sourceWidth;
  scaler->sourceHeight = sourceHeight;
  scaler->outWidth = outWidth;
  scaler->outHeight = outHeight;
  BoxStartRow(scaler);
  return 1;
}

// Writes the averages of output row outRow, then moves the next row's sums into its place.
static void BoxFinishOutRow(BoxScaler* scaler) {
  size_t rowValues = static_cast<size_t>(scaler->outWidth) * 3;
  uint64_t area = static_cast<uint64_t>(scaler->sourceWidth) * scaler->sourceHeight;
  unsigned char* out = scaler->pixels + static_cast<size_t>(scaler->outRow) * rowValues;
  uint64_t* sums = scaler->outSums;
  for (size_t i = 0; i < rowValues; i++)
    out[i] = static_cast<unsigned char>((sums[i] + area / 2) / area);
  memcpy(sums, sums + rowValues, rowValues * sizeof(uint64_t));
  memset(sums + rowValues, 0, rowValues * sizeof(uint64_t));
  scaler->outRow++;
}

// Adds weight x the values of the summed row to the output row at sums.
static void BoxAddWeighted(uint64_t* sums, const uint64_t* rowSums, size_t count, uint64_t weight) {
  for (size_t i = 0; i < count; i++) sums[i] += rowSums[i] * weight;
}

// The row just completed: its part on output row outRow and, past that row's end, on the next.
static void BoxFinishSourceRow(BoxScaler* scaler) {
  uint64_t start = static_cast<uint64_t>(scaler->sourceRow) * scaler->outHeight;
  uint64_t span = scaler->outHeight;
  if (start >= (static_cast<uint64_t>(scaler->outRow) + 1) * scaler->sourceHeight) {
    BoxFinishOutRow(scaler);
  }
  uint64_t cellEnd = (static_cast<uint64_t>(scaler->outRow) + 1) * scaler->sourceHeight;
  uint64_t first = cellEnd - start < span ? cellEnd - start : span;
  size_t rowValues = static_cast<size_t>(scaler->outWidth) * 3;
  BoxAddWeighted(scaler->outSums, scaler->rowSums, rowValues, first);
  if (first < span)
    BoxAddWeighted(scaler->outSums + rowValues, scaler->rowSums, rowValues, span - first);
  scaler->sourceRow++;
  if (scaler->sourceRow < scaler->sourceHeight) BoxStartRow(scaler);
}

void BoxScaleAddPixels(BoxScaler* scaler, const unsigned char* bgr, size_t count) {
  while (count > 0 && scaler->sourceRow < scaler->sourceHeight) {
    uint32_t left = scaler->sourceWidth - scaler->sourceColumn;
    uint32_t run = count < left ? static_cast<uint32_t>(count) : left;
    uint64_t span = scaler->outWidth;
    uint64_t position = static_cast<uint64_t>(scaler->sourceColumn) * span;
    uint64_t cellEnd = scaler->cellEnd;
    uint64_t* sums = scaler->rowSums + static_cast<size_t>(scaler->cell) * 3;
    for (uint32_t i = 0; i < run; i++, bgr += 3, position += span) {
      if (position + span < cellEnd) {
        sums[0] += bgr[0] * span;
        sums[1] += bgr[1] * span;
        sums[2] += bgr[2] * span;
        continue;
      }
      // The pixel reaches the end of its output column: the rest of it is on the next.
      uint64_t first = cellEnd - position, rest = span - first;
      sums[0] += bgr[0] * first;
      sums[1] += bgr[1] * first;
      sums[2] += bgr[2] * first;
      sums += 3;
      cellEnd += scaler->sourceWidth;
      if (rest) {
        sums[0] += bgr[0] * rest;
        sums[1] += bgr[1] * rest;
        sums[2] += bgr[2] * rest;
      }
    }
    scaler->cell = static_cast<uint32_t>((sums - scaler->rowSums) / 3);
    scaler->cellEnd = cellEnd;
    scaler->sourceColumn += run;
    count -= run;
    if (scaler->sourceColumn == scaler->sourceWidth) BoxFinishSourceRow(scaler);
  }
}

void BoxScaleFinish(BoxScaler* scaler) {
  while (scaler->outRow < scaler->outHeight) BoxFinishOutRow(scaler);
}

void BoxScaleEnd(BoxScaler* scaler) {
  free(scaler->rowSums);
  free(scaler->outSums);
  free(scaler->pixels);
  scaler->rowSums = nullptr;
  scaler->outSums = nullptr;
  scaler->pixels = nullptr;
}
