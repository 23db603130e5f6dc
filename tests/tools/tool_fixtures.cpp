// Test files for the egntool suites.
#include "tests/tools/tool_fixtures.h"

#include <stdlib.h>

#include "egn/egn_pack.h"

// Builds test input wholly in memory. Header fields are written byte by byte, low byte first, so
// the image is the same whatever the host's byte order, and the packer's buffer is copied into a
// vector and freed here, so callers own nothing else.
static void PutLittleEndian(std::vector<unsigned char>* bytes, size_t at, uint32_t value, int count) {
  for (int i = 0; i < count; i++) (*bytes)[at + (size_t)i] = (unsigned char)(value >> (8 * i));
}

std::vector<unsigned char> GradientBmp(int32_t width, int32_t height) {
  // Rounds a row up to a multiple of 4 bytes: width 5 gives (15 + 3) / 4 * 4 = 16.
  size_t stride = ((size_t)width * 3 + 3) / 4 * 4;
  size_t pixelBytes = stride * (size_t)height;
  std::vector<unsigned char> bmp(54 + pixelBytes, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutLittleEndian(&bmp, 2, (uint32_t)bmp.size(), 4);
  PutLittleEndian(&bmp, 10, 54, 4);
  PutLittleEndian(&bmp, 14, 40, 4);
  PutLittleEndian(&bmp, 18, (uint32_t)width, 4);
  PutLittleEndian(&bmp, 22, (uint32_t)height, 4);
  PutLittleEndian(&bmp, 26, 1, 2);
  PutLittleEndian(&bmp, 28, 24, 2);
  PutLittleEndian(&bmp, 34, (uint32_t)pixelBytes, 4);
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) {
      size_t at = 54 + (size_t)y * stride + (size_t)x * 3;
      bmp[at] = (unsigned char)(x * 4);
      bmp[at + 1] = (unsigned char)(y * 4);
      bmp[at + 2] = (unsigned char)(x + y);
    }
  return bmp;
}

std::vector<unsigned char> PackedEgn(const std::vector<unsigned char>& data, int set) {
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  std::vector<unsigned char> packed;
  // When packing fails the result stays empty, which callers can test.
  if (EGNpack(data.data(), data.size(), set, 0, &file, &fileLength)) packed.assign(file, file + fileLength);
  free(file);
  return packed;
}
