// BMP file images built in the tests, and the file the writer must make of each.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "surface/zbimage.h"

// Little-endian fields written into bytes in memory, for the tests that change a built image.
inline void WriteLE16(unsigned char* at, uint32_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

inline void WriteLE32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; i++) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

struct BmpLayout {
  uint32_t headerSize;  // information header: 40, 52, 56, 108, 124, or any other
  int32_t width;
  int32_t height;  // negative: rows stored top-down
  uint16_t bitCount;
  uint32_t compression;
  uint32_t masks[3];  // red, green, blue; written with bit fields (compression 3, or 6 with alpha)
};

// 1 when the layout's pixels are bit fields: compression 3, or 6 (masks with an alpha mask).
int HasBitFields(const BmpLayout& layout);

struct BmpCase {
  const char* name;
  BmpLayout layout;
};

// Every bit count, bit fields 5-6-5 and 5-5-5, the defined header sizes and another one, odd
// widths, rows stored top-down, run-length compression values.
extern const BmpCase BMP_KINDS[20];

struct BmpFixture {
  std::vector<unsigned char> bytes;
  size_t colourOffset;
  size_t pixelOffset;
  size_t stride;
  int colourCount;  // entries written: 256 for 8 bits, 16 for 2 and 4, none otherwise
};

// Colour entry i of every fixture: blue, green, red, and a reserved byte no reader takes.
void FixtureColour(int i, unsigned char entry[4]);

// A complete BMP file image: the colour table after the information header; the masks right
// after a 40-byte header, inside a longer one of the defined sizes, and right before the pixels
// for any other size. Pixel bytes follow a pattern that differs in every row, padding included.
BmpFixture BuildBmp(const BmpLayout& layout);

// The description of a BMP file image made elsewhere (by ImageMagick, say), read as the format
// defines it.
BmpFixture ParseBmp(const std::vector<unsigned char>& bytes, BmpLayout* layout);

// The bytes the writer makes of the fixture taken in with flip: rows bottom-up as shown, the
// 16-bit rows converted to 24 bits with zero padding, reserved colour bytes as the record holds
// them (1 after a palette was built, 0 in a record that was zero).
std::vector<unsigned char> ExpectedSave(const BmpLayout& layout, const BmpFixture& fixture,
                                        int flip);

// A heap copy of exactly length bytes, so that a read past the end is caught.
std::unique_ptr<unsigned char[]> ExactCopy(const unsigned char* data, size_t length);

// Takes an exact-size copy of bmp into image, cleared first; 1 when it was taken and no message
// was shown.
int TakeExactCopy(ZBimage* image, const std::vector<unsigned char>& bmp);

// The name of a parameterised case: the name field of its table entry.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& testCase) {
  return testCase.param.name;
}
