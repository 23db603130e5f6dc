// Run-length coded BMP images through the intake: one hand-made stream for each rule of RLE8 and
// RLE4, with the exact DIB bytes it must give.
#include <vector>

#include <gtest/gtest.h>

#include "base/bytes.h"
#include "tests/support/bmp_fixture.h"

namespace {

// Wraps a hand-made run stream in a small BMP image, loads it and compares the decoded rows byte
// for byte. RleBmp turns an uncompressed fixture into a run-length one, and the test takes that
// through the intake and reads the record's header and bits. Streams that break off or leave the
// picture are loaded too, with the untouched pixels expected as index 0.
struct RleCase {
  const char* name;
  int32_t width;
  int32_t height;
  uint16_t bitCount;  // 8: RLE8, 4: RLE4
  // Pairs of count and value, or 0 and a code: 0 ends the row, 1 the picture, 2 moves by the next
  // two bytes, 3 or more copies that many pixels. In rle8_move_right_and_up, {1, 1} fills column
  // 0, the move by 1, 1 goes from column 1 to column 2 of the next row, and {1, 2} puts the 2
  // there, at byte 6.
  std::vector<unsigned char> runs;
  std::vector<unsigned char> dib;  // the DIB's rows, bottom row first, padding included
};

// Widths 3 and 4 (RLE8) and 5 and 7 (RLE4) all have rows of 4 bytes.
const RleCase RLE_CASES[] = {
    {"rle8_runs", 3, 2, 8, {3, 5, 0, 0, 2, 7, 0, 1}, {5, 5, 5, 0, 7, 7, 0, 0}},
    {"rle8_end_of_line_leaves_index_0",
     3,
     2,
     8,
     {1, 9, 0, 0, 1, 8, 0, 1},
     {9, 0, 0, 0, 8, 0, 0, 0}},
    {"rle8_end_of_picture_stops", 3, 2, 8, {1, 9, 0, 1, 3, 4}, {9, 0, 0, 0, 0, 0, 0, 0}},
    {"rle8_move_right_and_up", 3, 2, 8, {1, 1, 0, 2, 1, 1, 1, 2, 0, 1}, {1, 0, 0, 0, 0, 0, 2, 0}},
    {"rle8_absolute_odd_is_padded", 4, 1, 8, {0, 3, 1, 2, 3, 0xEE, 1, 4}, {1, 2, 3, 4}},
    {"rle8_absolute_even", 4, 1, 8, {0, 4, 1, 2, 3, 4, 0, 1}, {1, 2, 3, 4}},
    {"rle8_run_clipped_at_right_edge", 3, 2, 8, {5, 6, 1, 3, 0, 0, 1, 7}, {6, 6, 6, 0, 7, 0, 0, 0}},
    {"rle8_absolute_clipped_at_right_edge",
     2,
     2,
     8,
     {0, 3, 1, 2, 3, 0, 0, 0, 1, 4},
     {1, 2, 0, 0, 4, 0, 0, 0}},
    {"rle8_data_ends_inside_a_code", 3, 2, 8, {2, 5, 0}, {5, 5, 0, 0, 0, 0, 0, 0}},
    {"rle8_absolute_cut_short", 4, 1, 8, {0, 4, 1, 2}, {1, 2, 0, 0}},
    {"rle8_move_cut_short", 3, 1, 8, {1, 3, 0, 2, 1}, {3, 0, 0, 0}},
    {"rle8_rows_past_the_top_are_dropped", 1, 1, 8, {1, 3, 0, 0, 1, 4, 0, 0, 1, 5}, {3, 0, 0, 0}},
    {"rle8_move_right_out_of_the_picture",
     3,
     2,
     8,
     {0, 2, 3, 0, 1, 9, 0, 0, 1, 8},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"rle8_move_up_out_of_the_picture",
     3,
     2,
     8,
     {1, 9, 0, 2, 0, 2, 0, 0, 1, 8},
     {9, 0, 0, 0, 0, 0, 0, 0}},
    {"rle8_no_runs", 3, 1, 8, {}, {0, 0, 0, 0}},
    {"rle4_run_alternates_nibbles", 5, 1, 4, {5, 0x12, 0, 1}, {0x12, 0x12, 0x10, 0}},
    {"rle4_runs_from_an_odd_pixel", 5, 1, 4, {1, 0x9A, 2, 0xBC, 0, 1}, {0x9B, 0xC0, 0, 0}},
    {"rle4_absolute_odd_bytes_are_padded",
     7,
     1,
     4,
     {0, 5, 0x12, 0x34, 0x5F, 0xEE, 2, 0x67},
     {0x12, 0x34, 0x56, 0x70}},
    {"rle4_absolute_odd_pixels", 5, 1, 4, {0, 3, 0x12, 0x3F, 2, 0x45}, {0x12, 0x34, 0x50, 0}},
    {"rle4_run_clipped_at_right_edge",
     3,
     2,
     4,
     {5, 0x12, 0, 0, 1, 0x30},
     {0x12, 0x10, 0, 0, 0x30, 0, 0, 0}},
    {"rle4_absolute_cut_short", 5, 1, 4, {0, 5, 0x12}, {0x12, 0, 0, 0}},
    {"rle4_move", 5, 2, 4, {0, 2, 3, 1, 2, 0x77}, {0, 0, 0, 0, 0, 0x07, 0x70, 0}},
};

// A BMP file image of the runs, with a colour table of only two entries.
std::vector<unsigned char> RleBmp(const RleCase& c) {
  // Built as uncompressed first; the cut and the patches below make it run-length coded.
  std::vector<unsigned char> bmp = BuildBmp({40, c.width, c.height, c.bitCount, 0, {}}).bytes;
  size_t pixelOffset = 54 + 2 * 4;
  // Drops all from byte 62 on, the rest of the colour table and the plain pixels. Indexes such as
  // 9 then have no entry of their own, yet must reach the DIB unchanged.
  bmp.resize(pixelOffset);
  // Bytes 10 to 13 say where the pixels start, so they must follow the shortened table.
  WriteLE32(&bmp[10], static_cast<uint32_t>(pixelOffset));
  bmp[30] = c.bitCount == 8 ? 1 : 2;
  bmp.insert(bmp.end(), c.runs.begin(), c.runs.end());
  return bmp;
}

class RleTest : public ::testing::TestWithParam<RleCase> {};

TEST_P(RleTest, DecodesIntoTheDib) {
  const RleCase& c = GetParam();
  std::vector<unsigned char> bmp = RleBmp(c);
  ZBimage image;
  // Truncated and empty streams must load as well, so 1 is expected for the whole table.
  ASSERT_EQ(TakeExactCopy(&image, bmp), 1);
  EXPECT_EQ(image.header.biCompression, static_cast<DWORD>(BI_RGB));
  // The DIB has its full size even when the runs stop early: {1, 9, 0, 1, 3, 4} still gives two
  // rows of 4 bytes.
  EXPECT_EQ(image.header.biSizeImage, c.dib.size());
  EXPECT_EQ(std::vector<unsigned char>(image.bits, image.bits + image.header.biSizeImage), c.dib);
  ZBfree(nullptr, &image);
}

INSTANTIATE_TEST_SUITE_P(Rules, RleTest, ::testing::ValuesIn(RLE_CASES), CaseName<RleCase>);

}  // namespace
