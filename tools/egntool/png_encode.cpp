// Encoding a picture as a PNG file and writing it: the rows filtered as libpng filters them by
// default (none for palette pictures; for RGB the filter whose bytes sum smallest as signed
// values), the whole image deflated at once into its chunk, and the chunks framed around it.
#include "tools/egntool/png_encode.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/egntool/file_io.h"
#include "tools/egntool/png_deflate.h"
#include "tools/egntool/standard_output.h"

enum { PNG_FILTER_COUNT = 5, PNG_RGB_BYTES = 3, PNG_CHUNK_FRAME = 12 };
static const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// PNG's largest width, height and chunk length.
static const uint64_t PNG_LARGEST = 0x7FFFFFFFu;

static const char NO_MEMORY_TEXT[] = "not enough memory to encode it as PNG";
static const char TOO_LARGE_TEXT[] =
    "it cannot be encoded as PNG (its size is beyond PNG's limits)";

static void PngPut32(unsigned char* p, uint32_t value) {
  p[0] = static_cast<unsigned char>(value >> 24);
  p[1] = static_cast<unsigned char>(value >> 16);
  p[2] = static_cast<unsigned char>(value >> 8);
  p[3] = static_cast<unsigned char>(value);
}

// A chunk whose length bytes of data already sit at chunk + 8: its length, type and CRC around
// them. Returns the chunk's whole length.
static size_t PngFrameChunk(unsigned char* chunk, const char* type, size_t length) {
  PngPut32(chunk, static_cast<uint32_t>(length));
  memcpy(chunk + 4, type, 4);
  PngPut32(chunk + 8 + length, PngCrc32(0, chunk + 4, 4 + length));
  return PNG_CHUNK_FRAME + length;
}

static size_t PngRowBytes(const PngPicture& picture) {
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

// Every row, filtered, into one buffer of height x (1 + rowBytes) bytes, for the deflater.
static unsigned char* PngFilterImage(const PngPicture& picture, size_t rowBytes,
                                     unsigned char* scratch, size_t* filteredLength) {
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

// The header chunks (signature, IHDR, PLTE) into header, which holds PNG_HEADER_ROOM bytes.
// Returns their length.
static size_t PngWriteHeader(const PngPicture& picture, unsigned char* header) {
  memcpy(header, PNG_SIGNATURE, sizeof PNG_SIGNATURE);
  size_t length = sizeof PNG_SIGNATURE;
  unsigned char* ihdr = header + length + 8;
  PngPut32(ihdr, picture.width);
  PngPut32(ihdr + 4, picture.height);
  ihdr[8] = static_cast<unsigned char>(picture.bitDepth);
  ihdr[9] = picture.kind == PNG_KIND_PALETTE ? 3 : 2;  // colour type: palette or RGB
  ihdr[10] = ihdr[11] = ihdr[12] = 0;                  // deflate, adaptive filters, no interlace
  length += PngFrameChunk(header + length, "IHDR", 13);
  if (picture.kind == PNG_KIND_PALETTE) {
    unsigned char* plte = header + length + 8;
    for (int i = 0; i < picture.paletteCount; i++) {
      plte[3 * i] = picture.palette[i].red;
      plte[3 * i + 1] = picture.palette[i].green;
      plte[3 * i + 2] = picture.palette[i].blue;
    }
    length += PngFrameChunk(header + length, "PLTE", 3 * static_cast<size_t>(picture.paletteCount));
  }
  return length;
}

int PngEncode(const PngPicture& picture, int level, PngFile* png, std::string* reason) {
  const size_t rowBytes = PngRowBytes(picture);
  if (picture.width == 0 || picture.height == 0 || picture.width > PNG_LARGEST ||
      picture.height > PNG_LARGEST ||
      static_cast<uint64_t>(rowBytes + 1) * picture.height > PNG_LARGEST) {
    *reason = TOO_LARGE_TEXT;
    return 0;
  }
  unsigned char* scratch = static_cast<unsigned char*>(malloc(picture.rowScratchSize + 1));
  size_t filteredLength = 0;
  unsigned char* filtered =
      scratch != nullptr ? PngFilterImage(picture, rowBytes, scratch, &filteredLength) : nullptr;
  free(scratch);
  // The IDAT chunk, its stream deflated in place, and IEND after it.
  const size_t bound = filtered != nullptr ? PngDeflateBound(filteredLength) : 0;
  png->body = filtered != nullptr && bound <= SIZE_MAX - 2 * PNG_CHUNK_FRAME
                  ? static_cast<unsigned char*>(malloc(bound + 2 * PNG_CHUNK_FRAME))
                  : nullptr;
  size_t idatLength =
      png->body != nullptr ? PngDeflate(filtered, filteredLength, level, png->body + 8, bound) : 0;
  free(filtered);
  if (idatLength == 0) {
    PngFileFree(png);
    *reason = NO_MEMORY_TEXT;
    return 0;
  }
  png->headerLength = PngWriteHeader(picture, png->header);
  png->bodyLength = PngFrameChunk(png->body, "IDAT", idatLength);
  png->bodyLength += PngFrameChunk(png->body + png->bodyLength, "IEND", 0);
  return 1;
}

void PngFileFree(PngFile* png) {
  free(png->body);
  png->body = nullptr;
}

int PngWriteFile(const PngFile& png, const std::string& path, std::string* reason) {
  const FilePiece pieces[] = {{png.header, png.headerLength}, {png.body, png.bodyLength}};
  if (path != "-") return WriteFilePieces(path, pieces, 2, reason);
  for (const FilePiece& piece : pieces) {
    if (fwrite(piece.data, 1, piece.length, stdout) != piece.length) break;
  }
  if (fflush(stdout) == 0 && !ferror(stdout)) return 1;
  *reason = std::string("cannot write standard output: ") + strerror(errno);
  // Said here, as the file's failure: not once more at the end of the run.
  StandardOutputFailed();
  return 0;
}

int PngEncodeFile(const PngPicture& picture, int level, const std::string& path,
                  std::string* reason) {
  PngFile png;
  if (!PngEncode(picture, level, &png, reason)) return 0;
  int written = PngWriteFile(png, path, reason);
  PngFileFree(&png);
  return written;
}
