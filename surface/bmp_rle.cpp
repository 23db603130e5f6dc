// The run-length decoder of BMP pixel data: codes of two bytes, a count and a value.
#include "surface/bmp_rle.h"

// The escapes that a count of 0 brings; any higher value starts an absolute run.
static const unsigned RLE_END_OF_LINE = 0;
static const unsigned RLE_END_OF_PICTURE = 1;
static const unsigned RLE_MOVE = 2;

struct RleTarget {
  unsigned char* bits;
  size_t stride;
  int64_t width;
  int64_t height;
  int bitCount;
};

// Sets pixel x of row y to index; a 4-bit pixel at an even x is the high nibble of its byte.
static void RleSetPixel(const RleTarget* target, int64_t x, int64_t y, unsigned index) {
  unsigned char* row = target->bits + static_cast<size_t>(y) * target->stride;
  if (target->bitCount == 8) {
    row[x] = static_cast<unsigned char>(index);
    return;
  }
  unsigned char* byte = row + x / 2;
  *byte = static_cast<unsigned char>(x % 2 == 0 ? (*byte & 0x0F) | (index & 0x0F) << 4
                                                : (*byte & 0xF0) | (index & 0x0F));
}

// Pixel i of an RLE4 byte: the high nibble first.
static unsigned RleNibble(unsigned byte, unsigned i) {
  return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

void BmpRleDecode(unsigned char* bits, size_t stride, int32_t width, int32_t height, int bitCount,
                  const unsigned char* runs, size_t length) {
  const RleTarget target = {bits, stride, width, height, bitCount};
  // x may run past the last column (those pixels are dropped); it grows by at most 255 a code.
  int64_t x = 0;
  int64_t y = 0;
  size_t at = 0;
  while (y < target.height && length - at >= 2) {
    unsigned count = runs[at];
    unsigned value = runs[at + 1];
    at += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count && x + i < target.width; i++) {
        RleSetPixel(&target, x + i, y, bitCount == 8 ? value : RleNibble(value, i));
      }
      x += count;
    } else if (value == RLE_END_OF_LINE) {
      x = 0;
      y++;
    } else if (value == RLE_END_OF_PICTURE) {
      return;
    } else if (value == RLE_MOVE) {
      if (length - at < 2) return;
      x += runs[at];
      y += runs[at + 1];
      at += 2;
      if (x >= target.width || y >= target.height) return;
    } else {
      size_t bytes = bitCount == 8 ? value : (value + 1) / 2;
      size_t present = length - at;
      for (unsigned i = 0; i < value; i++) {
        if ((bitCount == 8 ? i : i / 2) >= present) return;
        if (x + i >= target.width) continue;
        RleSetPixel(&target, x + i, y,
                    bitCount == 8 ? runs[at + i] : RleNibble(runs[at + i / 2], i));
      }
      x += value;
      // Absolute runs are padded to an even number of bytes.
      size_t padded = bytes + bytes % 2;
      at += padded < present ? padded : present;
    }
  }
}
