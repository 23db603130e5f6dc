// The BMP layout reader on a table of small hex fixtures: what it reads, where it places the parts,
// and each fault in the order the intake checks them; every prefix of each read within its bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surface/bmp_layout.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/hex_bytes.h"

namespace {

// File headers with the pixels at 54 (after a 40-byte header), at 66 (after masks) and at 78.
const std::string AT54 = "424D 00000000 00000000 36000000 ";
const std::string AT66 = "424D 00000000 00000000 42000000 ";
const std::string AT78 = "424D 00000000 00000000 4E000000 ";
const std::string AT138 = "424D 00000000 00000000 8A000000 ";
// The 40-byte header's size field, and its last 20 bytes (size of the image to important
// colours), which the reader never takes.
const std::string INFO40 = "28000000 ";
const std::string REST = "00000000 00000000 00000000 00000000 00000000 ";
const std::string MASKS565 = "00F80000 E0070000 1F000000 ";

struct LayoutCase {
  const char* name;
  std::string hex;
  BmpFault fault;
  // Read: headerSize, described, width, height, bitCount, compression.
  uint32_t headerSize;
  int described;
  int32_t width;
  int32_t height;
  uint32_t bitCount;
  uint32_t compression;
  // Placed, with BMP_FAULT_NONE: coding, rows, stride, colourCount, colourAt, masksAt.
  BmpCoding coding;
  int32_t rows;
  uint64_t stride;
  int colourCount;
  uint64_t colourAt;
  uint32_t masksAt;
};

const LayoutCase LAYOUT_CASES[] = {
    {"rgb24_1x1", AT54 + INFO40 + "01000000 01000000 0100 1800 00000000" + REST + "FF00FF00",
     BMP_FAULT_NONE, 40, 1, 1, 1, 24, 0, BMP_CODING_RGB, 1, 4, 0, 54, 0},
    {"rgb24_top_down",
     AT54 + INFO40 + "01000000 FEFFFFFF 0100 1800 00000000" + REST + "01020300 04050600",
     BMP_FAULT_NONE, 40, 1, 1, -2, 24, 0, BMP_CODING_RGB, 2, 4, 0, 54, 0},
    // A colour table that ends at the image's end: the entries past it are black, no fault.
    {"pal8_short_table",
     AT54 + INFO40 + "03000000 01000000 0100 0800 00000000" + REST + "000102 00", BMP_FAULT_NONE,
     40, 1, 3, 1, 8, 0, BMP_CODING_RGB, 1, 4, 256, 54, 0},
    {"pal4_9_wide",
     AT54 + INFO40 + "09000000 01000000 0100 0400 00000000" + REST + "0123456789ABCDEF",
     BMP_FAULT_NONE, 40, 1, 9, 1, 4, 0, BMP_CODING_RGB, 1, 8, 16, 54, 0},
    {"pal2", AT54 + INFO40 + "10000000 01000000 0100 0200 00000000" + REST + "1B1B1B1B",
     BMP_FAULT_NONE, 40, 1, 16, 1, 2, 0, BMP_CODING_RGB, 1, 4, 16, 54, 0},
    {"bit_fields_565",
     AT66 + INFO40 + "01000000 01000000 0100 1000 03000000" + REST + MASKS565 + "1F000000",
     BMP_FAULT_NONE, 40, 1, 1, 1, 16, 3, BMP_CODING_BIT_FIELDS, 1, 4, 0, 54, 54},
    {"alpha_bit_fields",
     AT66 + INFO40 + "01000000 01000000 0100 2000 06000000" + REST + MASKS565 + "1F000000",
     BMP_FAULT_NONE, 40, 1, 1, 1, 32, 6, BMP_CODING_BIT_FIELDS, 1, 4, 0, 54, 54},
    // A header of no defined size: its masks are the 12 bytes before the pixels, its colours at 54.
    {"bit_fields_64_byte_header",
     AT78 + "40000000 01000000 01000000 0100 1000 03000000" + REST + "00000000 00000000 00000000" +
         MASKS565 + "1F000000",
     BMP_FAULT_NONE, 64, 1, 1, 1, 16, 3, BMP_CODING_BIT_FIELDS, 1, 4, 0, 54, 66},
    {"v5_pal8",
     AT138 + "7C000000 01000000 01000000 0100 0800 00000000" + REST + std::string(2 * 84, '0') +
         "00000000",
     BMP_FAULT_NONE, 124, 1, 1, 1, 8, 0, BMP_CODING_RGB, 1, 4, 256, 138, 0},
    // Runs are read up to the image's end: none at all is no fault.
    {"rle8_no_runs", AT54 + INFO40 + "40000000 40000000 0100 0800 01000000" + REST, BMP_FAULT_NONE,
     40, 1, 64, 64, 8, 1, BMP_CODING_RLE, 64, 64, 256, 54, 0},

    {"empty", "", BMP_FAULT_NOT_BMP, 0, 0, 0, 0, 0, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"one_byte", "42", BMP_FAULT_NOT_BMP, 0, 0, 0, 0, 0, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"not_bm", "424E 00000000 00000000 36000000" + INFO40, BMP_FAULT_NOT_BMP, 0, 0, 0, 0, 0, 0,
     BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"header_size_cut", "424D 00000000 00000000 36000000 280000", BMP_FAULT_SHORT, 0, 0, 0, 0, 0, 0,
     BMP_CODING_NONE, 0, 0, 0, 0, 0},
    // The OS/2 1.x header: 16-bit width, height, planes and bit count; refused, but described.
    {"os2", "424D 00000000 00000000 1A000000 0C000000 7F00 4000 0100 0800", BMP_FAULT_OS2_HEADER,
     12, 1, 127, 64, 8, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"os2_cut", "424D 00000000 00000000 1A000000 0C000000 7F00", BMP_FAULT_OS2_HEADER, 12, 0, 0, 0,
     0, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"fields_cut", AT54 + INFO40 + "01000000 01000000 0100 1800 000000", BMP_FAULT_SHORT, 40, 0, 0,
     0, 0, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    // Bit count before dimensions before size: each is the first fault of its image.
    {"bits1", AT54 + INFO40 + "00000000 01000000 0100 0100 00000000", BMP_FAULT_UNSUPPORTED, 40, 1,
     0, 1, 1, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"bits0_jpeg", AT54 + INFO40 + "01000000 01000000 0100 0000 04000000", BMP_FAULT_UNSUPPORTED,
     40, 1, 1, 1, 0, 4, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"jpeg_24", AT54 + INFO40 + "01000000 01000000 0100 1800 04000000", BMP_FAULT_UNSUPPORTED, 40,
     1, 1, 1, 24, 4, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"rle4_on_8_bits", AT54 + INFO40 + "01000000 01000000 0100 0800 02000000",
     BMP_FAULT_UNSUPPORTED, 40, 1, 1, 1, 8, 2, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"bit_fields_on_24_bits", AT54 + INFO40 + "01000000 01000000 0100 1800 03000000",
     BMP_FAULT_UNSUPPORTED, 40, 1, 1, 1, 24, 3, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"width_zero", AT54 + INFO40 + "00000000 01000000 0100 1800 00000000", BMP_FAULT_DIMENSIONS, 40,
     1, 0, 1, 24, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"width_negative", AT54 + INFO40 + "FFFFFFFF 01000000 0100 1800 00000000", BMP_FAULT_DIMENSIONS,
     40, 1, -1, 1, 24, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"height_most_negative", AT54 + INFO40 + "01000000 00000080 0100 1800 00000000",
     BMP_FAULT_DIMENSIONS, 40, 1, 1, INT32_MIN, 24, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"rle8_top_down", AT54 + INFO40 + "01000000 FFFFFFFF 0100 0800 01000000", BMP_FAULT_UNSUPPORTED,
     40, 1, 1, -1, 8, 1, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"too_large", AT54 + INFO40 + "FFFFFF7F 01000000 0100 2000 00000000", BMP_FAULT_TOO_LARGE, 40,
     1, INT32_MAX, 1, 32, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    // 2^30 + 4 bytes of 8-bit runs: more than a run-length picture may take.
    {"rle8_over_1gib", AT54 + INFO40 + "04000000 01000040 0100 0800 01000000", BMP_FAULT_TOO_LARGE,
     40, 1, 4, 0x40000001, 8, 1, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"masks_cut",
     AT66 + INFO40 + "01000000 01000000 0100 1000 03000000" + REST + "00F80000 E0070000 1F0000",
     BMP_FAULT_SHORT, 40, 1, 1, 1, 16, 3, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"masks_before_start",
     "424D 00000000 00000000 04000000 40000000 01000000 01000000 0100 1000 03000000",
     BMP_FAULT_SHORT, 64, 1, 1, 1, 16, 3, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"pixels_one_byte_short",
     AT54 + INFO40 + "01000000 01000000 0100 1800 00000000" + REST + "FF00FF", BMP_FAULT_SHORT, 40,
     1, 1, 1, 24, 0, BMP_CODING_NONE, 0, 0, 0, 0, 0},
    {"offset_past_end",
     "424D 00000000 00000000 F0FFFFFF" + INFO40 + "01000000 01000000 0100 0800 01000000" + REST,
     BMP_FAULT_SHORT, 40, 1, 1, 1, 8, 1, BMP_CODING_NONE, 0, 0, 0, 0, 0},
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, ReadsTheHeadersAndPlacesTheParts) {
  const LayoutCase& c = GetParam();
  std::vector<unsigned char> bytes = HexBytes(c.hex);
  auto bmp = ExactCopy(bytes.data(), bytes.size());
  BmpFileLayout layout;
  EXPECT_EQ(BmpReadLayout(bmp.get(), bytes.size(), &layout), c.fault);
  EXPECT_EQ(layout.headerSize, c.headerSize);
  EXPECT_EQ(layout.described, c.described);
  EXPECT_EQ(layout.width, c.width);
  EXPECT_EQ(layout.height, c.height);
  EXPECT_EQ(layout.bitCount, c.bitCount);
  EXPECT_EQ(layout.compression, c.compression);
  EXPECT_EQ(layout.coding, c.coding);
  EXPECT_EQ(layout.rows, c.rows);
  EXPECT_EQ(layout.stride, c.stride);
  EXPECT_EQ(layout.sizeImage, c.stride * static_cast<uint64_t>(c.rows));
  EXPECT_EQ(layout.topDown, c.fault == BMP_FAULT_NONE && c.height < 0);
  EXPECT_EQ(layout.colourCount, c.colourCount);
  EXPECT_EQ(layout.colourAt, c.colourAt);
  EXPECT_EQ(layout.masksAt, c.masksAt);
}

// Each prefix read from a block of exactly its length, so that the sanitizers see a read past it;
// a picture that needs its last byte is refused without it.
TEST_P(LayoutTest, EveryPrefixIsReadWithinItsBytes) {
  const LayoutCase& c = GetParam();
  std::vector<unsigned char> bytes = HexBytes(c.hex);
  for (size_t length = 0; length < bytes.size(); length++) {
    SCOPED_TRACE(length);
    auto bmp = ExactCopy(bytes.data(), length);
    BmpFileLayout layout;
    BmpFault fault = BmpReadLayout(bmp.get(), length, &layout);
    if (c.fault == BMP_FAULT_NONE && c.coding != BMP_CODING_RLE) {
      EXPECT_NE(fault, BMP_FAULT_NONE);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LayoutTest, ::testing::ValuesIn(LAYOUT_CASES),
                         CaseName<LayoutCase>);

TEST(BmpFaultText, EveryFaultHasTheIntakesText) {
  EXPECT_STREQ(BmpFaultText(BMP_FAULT_NONE), "");
  EXPECT_STREQ(BmpFaultText(BMP_FAULT_NOT_BMP), "Not support file (in ZBmake2)");
  EXPECT_STREQ(BmpFaultText(BMP_FAULT_OS2_HEADER), "Headder Error (in ZBmake2)");
  EXPECT_STREQ(BmpFaultText(BMP_FAULT_UNSUPPORTED), "Not Support Type (in ZBmake2)");
}

}  // namespace
