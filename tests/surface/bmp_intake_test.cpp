// The BMP intake on built BMP images of every kind, and every refusal.
#include <limits.h>
#include <string.h>

#include <gtest/gtest.h>

#include "base/bytes.h"
#include "surface/bmp_intake.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/gdi_probe.h"
#include "tests/support/message_capture.h"

namespace {

// Runs ZBmake2 on BMP images from BuildBmp, some of them patched or cut short, and checks the
// record it fills, the message it shows and the GDI objects it leaves. The accepted kinds and the
// refusals come from tables; single tests after them cover unusual colour tables and the replacing
// of one image by another. An intake first releases what the record holds, so a record is zeroed
// before ZBmake2 gets it for the first time, and ZBfree gives back what a successful intake made.
const char SHORT_TEXT[] =
    "The picture data ends before the size its headers give; the file is damaged (in ZBmake2)";
const char NOT_SUPPORTED_TEXT[] = "Not Support Type (in ZBmake2)";
const char TOO_LARGE_TEXT[] = "The picture is too large to be held (in ZBmake2)";
const char DIMENSION_TEXT[] =
    "The picture's width or height is zero or out of range; the file is damaged (in ZBmake2)";

// Each case starts with a zeroed record and the GDI count from before the intake. TearDown runs
// even after a failed ASSERT, frees the record and wants the same count again, so a leaked object
// fails the case. ZBfree therefore also gets records that a refusal left empty.
class IntakeTest : public ::testing::TestWithParam<BmpCase> {
 protected:
  void SetUp() override {
    memset(&image, 0, sizeof image);
    gdiBefore = LiveGdiObjectCount();
    CaptureMessagesBegin();
  }
  void TearDown() override {
    ZBfree(nullptr, &image);
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
  }
  ZBimage image;
  int gdiBefore = 0;
};

TEST_P(IntakeTest, FillsTheRecordAndCopiesThePixels) {
  const BmpLayout& layout = GetParam().layout;
  BmpFixture fixture = BuildBmp(layout);
  // Without DIB sections of this bit count, such as 2 bits on Windows, the case checks the refusal
  // instead. The helper returns void, as the test body does, so its call can stand in the return
  // statement.
  if (!DibSectionsTake(layout.bitCount)) return ExpectDibSectionRefusal(fixture.bytes);
  auto bmp = ExactCopy(fixture.bytes.data(), fixture.bytes.size());
  ASSERT_EQ(ZBmake2(nullptr, &image, bmp.get(), fixture.bytes.size(), 0), 1);
  EXPECT_TRUE(CaptureMessagesTake().empty());

  // A negative height marks a file that keeps its top row first: -2 stands for two rows.
  int32_t rows = layout.height < 0 ? -layout.height : layout.height;
  EXPECT_EQ(image.bitCount, layout.bitCount);
  // The orientation follows the last argument of ZBmake2, not the row order of the file: it is 1
  // here for top-down files too.
  EXPECT_EQ(image.orientation, 1);
  EXPECT_EQ(image.width, layout.width);
  EXPECT_EQ(image.height, rows);
  EXPECT_NE(image.memDC, nullptr);
  EXPECT_NE(image.dibSection, nullptr);
  EXPECT_NE(image.oldBitmap, nullptr);
  // A 2-bit picture has no palette even though it has a colour table.
  EXPECT_EQ(image.palette != nullptr, layout.bitCount == 4 || layout.bitCount == 8);
  const BITMAPINFOHEADER& h = image.header;
  // The header in the record has one form for all kinds: 40 bytes long, with a positive height and
  // no resolution, whatever header the file came with.
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, layout.width);
  EXPECT_EQ(h.biHeight, rows);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, layout.bitCount);
  // 3 is BI_BITFIELDS and 0 is BI_RGB; the record is to hold no other compression, whatever the
  // layout names.
  EXPECT_EQ(h.biCompression, HasBitFields(layout) ? 3u : 0u);
  // Rows are padded to a multiple of four bytes: three 24-bit pixels take 9 bytes and a stride of
  // 12, so two rows make 24.
  EXPECT_EQ(h.biSizeImage, fixture.stride * static_cast<size_t>(rows));
  EXPECT_EQ(h.biXPelsPerMeter, 0);
  EXPECT_EQ(h.biYPelsPerMeter, 0);
  EXPECT_EQ(h.biClrUsed, static_cast<DWORD>(fixture.colourCount));
  EXPECT_EQ(h.biClrImportant, static_cast<DWORD>(fixture.colourCount));
  for (int i = 0; i < fixture.colourCount; i++) {
    unsigned char entry[4];
    FixtureColour(i, entry);
    EXPECT_EQ(image.colors[i].rgbBlue, entry[0]) << i;
    EXPECT_EQ(image.colors[i].rgbGreen, entry[1]) << i;
    EXPECT_EQ(image.colors[i].rgbRed, entry[2]) << i;
    // The fourth byte is compared with a fixed value and not with the fixture's entry.
    EXPECT_EQ(image.colors[i].rgbReserved, layout.bitCount == 2 ? 0 : 1) << i;
  }
  if (HasBitFields(layout)) {
    uint32_t masks[3];
    // With bit fields the red, green and blue masks stand where the colour table would start, four
    // bytes each.
    memcpy(masks, image.colors, sizeof masks);
    EXPECT_EQ(masks[0], layout.masks[0]);
    EXPECT_EQ(masks[1], layout.masks[1]);
    EXPECT_EQ(masks[2], layout.masks[2]);
  }
  // The DIB holds the rows bottom-up whatever order the file kept them in.
  for (int32_t y = 0; y < rows; y++) {
    // In a top-down file of three rows, row 0 of the DIB is row 2 of the file.
    int32_t fileRow = layout.height < 0 ? rows - 1 - y : y;
    // Compares the whole stride, so the padding bytes at the end of a row must be copied as well.
    EXPECT_EQ(
        memcmp(image.bits + static_cast<size_t>(y) * fixture.stride,
               &fixture.bytes[fixture.pixelOffset + static_cast<size_t>(fileRow) * fixture.stride],
               fixture.stride),
        0)
        << "row " << y;
  }
}

// Does not ask DibSectionsTake first: the length has to be refused before a DIB section is tried,
// so the message is the same on every platform.
TEST_P(IntakeTest, OneByteShortIsRefused) {
  BmpFixture fixture = BuildBmp(GetParam().layout);
  size_t length = fixture.bytes.size() - 1;
  auto bmp = ExactCopy(fixture.bytes.data(), length);
  EXPECT_EQ(ZBmake2(nullptr, &image, bmp.get(), length, 0), 0);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Error!");
  EXPECT_EQ(messages[0].text, SHORT_TEXT);
  EXPECT_EQ(image.bitCount, 0);
}

// Only the header's height turns negative, which tells GDI that the first row in memory is the top
// one. A picture of three rows has height 3, biHeight -3 and orientation -1.
TEST_P(IntakeTest, FlipMakesTheDibTopDown) {
  const BmpLayout& layout = GetParam().layout;
  BmpFixture fixture = BuildBmp(layout);
  if (!DibSectionsTake(layout.bitCount)) return ExpectDibSectionRefusal(fixture.bytes);
  auto bmp = ExactCopy(fixture.bytes.data(), fixture.bytes.size());
  ASSERT_EQ(ZBmake2(nullptr, &image, bmp.get(), fixture.bytes.size(), 1), 1);
  int32_t rows = layout.height < 0 ? -layout.height : layout.height;
  EXPECT_EQ(image.orientation, -1);
  EXPECT_EQ(image.height, rows);
  EXPECT_EQ(image.header.biHeight, -rows);
}

// Each entry of BMP_KINDS goes through all the tests of the fixture, so a kind added there must be
// one the intake accepts.
INSTANTIATE_TEST_SUITE_P(Kinds, IntakeTest, ::testing::ValuesIn(BMP_KINDS), CaseName<BmpCase>);

// A refusal is described as a picture built from layout and then damaged: the patch is written
// first, the cut made after it. Both offsets count from the start of the file.
struct RefusalCase {
  const char* name;
  // In the rows below: header size, width, height, bits per pixel, compression and colour masks.
  BmpLayout layout;
  size_t patchAt;  // 0: no patch
  // "rle8_over_1gib" writes the width 0x20000001; padded to 0x20000004 bytes, its two rows need
  // 0x40000008, just over the 0x40000000 of 1 GiB.
  uint32_t patch;  // a 16- or 32-bit little-endian value written at patchAt
  // The number of low bytes of patch that are written, from 1 in "not_bm" to 4. The test's loop
  // goes by this alone, so 0 leaves the picture as built.
  int patchWidth;
  // The cuts sit just before an end: 256 colours of four bytes take 1024, so 54 + 1023 lacks one
  // byte of the table, and three masks from 54 end at 66, so 65 lacks one byte of the last.
  size_t cutTo;  // 0: the whole image
  const char* text;
};

// The patches hit header fields: 10 is the offset of the pixels, 14 the size of the information
// header, 18 the width and 22 the height. The file header takes 14 bytes, so a 40-byte information
// header ends at 54 and a 124-byte one at 138. Each row expects exactly one message, so a picture
// with two faults would also fix the order of the intake's checks.
const RefusalCase REFUSAL_CASES[] = {
    {"not_bm", {40, 3, 2, 24, 0, {}}, 1, 'A', 1, 0, "Not support file (in ZBmake2)"},
    {"one_byte", {40, 3, 2, 24, 0, {}}, 0, 0, 0, 1, "Not support file (in ZBmake2)"},
    {"header_cut", {40, 3, 2, 24, 0, {}}, 0, 0, 0, 33, SHORT_TEXT},
    {"size_cut", {40, 3, 2, 24, 0, {}}, 0, 0, 0, 17, SHORT_TEXT},
    {"os2_header", {40, 3, 2, 24, 0, {}}, 14, 12, 4, 0, "Headder Error (in ZBmake2)"},
    // An OS/2 image can end before the fields a 40-byte header would hold: still its own message.
    {"os2_header_tiny", {40, 3, 2, 24, 0, {}}, 14, 12, 4, 26, "Headder Error (in ZBmake2)"},
    {"bits1", {40, 8, 2, 1, 0, {}}, 0, 0, 0, 0, "Not Support Type (in ZBmake2)"},
    {"bits0", {40, 8, 2, 0, 0, {}}, 0, 0, 0, 0, "Not Support Type (in ZBmake2)"},
    {"bits64", {40, 1, 1, 64, 0, {}}, 0, 0, 0, 0, "Not Support Type (in ZBmake2)"},
    {"width0", {40, 0, 2, 24, 0, {}}, 0, 0, 0, 0, DIMENSION_TEXT},
    {"width_negative", {40, 3, 2, 24, 0, {}}, 18, 0xFFFFFFFD, 4, 0, DIMENSION_TEXT},
    {"height0", {40, 3, 0, 24, 0, {}}, 0, 0, 0, 0, DIMENSION_TEXT},
    {"height_min", {40, 3, 2, 24, 0, {}}, 22, 0x80000000, 4, 0, DIMENSION_TEXT},
    {"colours_cut", {40, 3, 2, 8, 0, {}}, 0, 0, 0, 54 + 1023, SHORT_TEXT},
    {"v5_colours_cut", {124, 3, 2, 8, 0, {}}, 0, 0, 0, 138 + 1023, SHORT_TEXT},
    {"masks_cut", {40, 3, 2, 16, 3, {0xF800, 0x07E0, 0x001F}}, 0, 0, 0, 65, SHORT_TEXT},
    {"masks_before_offset0", {64, 3, 2, 16, 3, {0xF800, 0x07E0, 0x001F}}, 10, 4, 4, 0, SHORT_TEXT},
    {"pixels_past_end", {40, 3, 2, 24, 0, {}}, 10, 0xFFFFFFF0, 4, 0, SHORT_TEXT},
    // Compressions the intake cannot decode, and codings on bit counts that have none of them.
    {"rle8_with_24_bits", {40, 3, 2, 24, 1, {}}, 0, 0, 0, 0, NOT_SUPPORTED_TEXT},
    {"rle4_with_8_bits", {40, 3, 2, 8, 2, {}}, 0, 0, 0, 0, NOT_SUPPORTED_TEXT},
    {"rle8_with_4_bits", {40, 3, 2, 4, 1, {}}, 0, 0, 0, 0, NOT_SUPPORTED_TEXT},
    {"bit_fields_with_8_bits", {40, 3, 2, 8, 3, {}}, 0, 0, 0, 0, NOT_SUPPORTED_TEXT},
    {"bit_fields_with_24_bits", {40, 3, 2, 24, 3, {}}, 0, 0, 0, 0, NOT_SUPPORTED_TEXT},
    {"alpha_bit_fields_with_2_bits", {40, 3, 2, 2, 6, {}}, 0, 0, 0, 0, NOT_SUPPORTED_TEXT},
    {"jpeg", {40, 3, 2, 24, 4, {}}, 0, 0, 0, 0, NOT_SUPPORTED_TEXT},
    {"png", {40, 3, 2, 24, 5, {}}, 0, 0, 0, 0, NOT_SUPPORTED_TEXT},
    {"compression_0x103", {40, 3, 2, 16, 0x103, {}}, 0, 0, 0, 0, NOT_SUPPORTED_TEXT},
    {"rle8_top_down", {40, 3, -2, 8, 1, {}}, 0, 0, 0, 0, NOT_SUPPORTED_TEXT},
    {"rle8_offset_past_end", {40, 3, 2, 8, 1, {}}, 10, 0xFFFFFFF0, 4, 0, SHORT_TEXT},
    // A few bytes of runs may claim any size: 1 GiB is the most a run-length picture may take.
    {"rle8_over_1gib", {40, 3, 2, 8, 1, {}}, 18, 0x20000001, 4, 0, TOO_LARGE_TEXT},
    {"too_large", {40, 3, 2, 32, 0, {}}, 18, 0x7FFFFFFF, 4, 0, TOO_LARGE_TEXT},
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, ShowsItsMessageAndLeavesTheRecordEmpty) {
  const RefusalCase& c = GetParam();
  // The record holds an image first: a refusal must release it too.
  ZBimage image;
  memset(&image, 0, sizeof image);
  // Counted before the first image is taken in, so reaching this number again at the end shows
  // that the objects of both pictures are gone.
  int gdiBefore = LiveGdiObjectCount();
  BmpFixture held = BuildBmp({40, 4, 4, 8, 0, {}});
  ASSERT_EQ(ZBmake2(nullptr, &image, held.bytes.data(), held.bytes.size(), 0), 1);

  BmpFixture fixture = BuildBmp(c.layout);
  // Writes the lowest byte first: 0xFFFFFFFD at 18 becomes FD FF FF FF, a width of -3.
  for (int i = 0; i < c.patchWidth; i++) {
    fixture.bytes[c.patchAt + static_cast<size_t>(i)] =
        static_cast<unsigned char>(c.patch >> (8 * i));
  }
  size_t length = c.cutTo != 0 ? c.cutTo : fixture.bytes.size();
  auto bmp = ExactCopy(fixture.bytes.data(), length);
  // Begun only after the setup, so that just the messages of the refused intake are counted.
  CaptureMessagesBegin();
  EXPECT_EQ(ZBmake2(nullptr, &image, bmp.get(), length, 0), 0);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, c.text);
  EXPECT_EQ(messages[0].caption, "Error!");
  EXPECT_EQ(messages[0].style, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_EQ(image.bitCount, 0);
  EXPECT_EQ(image.memDC, nullptr);
  EXPECT_EQ(image.dibSection, nullptr);
  EXPECT_EQ(image.oldBitmap, nullptr);
  EXPECT_EQ(image.palette, nullptr);
  // No ZBfree comes before this: the refused intake itself must have released the held image.
  EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest, ::testing::ValuesIn(REFUSAL_CASES),
                         CaseName<RefusalCase>);

TEST(IntakeColourTable, NonStandardHeaderSizeTakesColoursAtOffset54) {
  // A 64-byte header of no defined kind: the colour table is read where a 40-byte header ends.
  BmpFixture fixture = BuildBmp({64, 3, 2, 8, 0, {}});
  // These four bytes lie inside the 64-byte header, which ends at 78, so the values show up in
  // entry 0 only if the table is read from 54. A colour is stored blue, green, red.
  for (size_t i = 54; i < 54 + 4; i++) fixture.bytes[i] = static_cast<unsigned char>(0xA0 + i - 54);
  ZBimage image;
  memset(&image, 0, sizeof image);
  CaptureMessagesBegin();
  ASSERT_EQ(ZBmake2(nullptr, &image, fixture.bytes.data(), fixture.bytes.size(), 0), 1);
  EXPECT_EQ(image.colors[0].rgbBlue, 0xA0);
  EXPECT_EQ(image.colors[0].rgbGreen, 0xA1);
  EXPECT_EQ(image.colors[0].rgbRed, 0xA2);
  unsigned char entry[4];
  FixtureColour(0, entry);
  // Entry 6 of the table read from 54 lies at 78 = 14 + 64, where the fixture's table starts.
  EXPECT_EQ(image.colors[6].rgbBlue, entry[0]);
  ZBfree(nullptr, &image);
}

// Editors write only the colour entries a picture uses, its pixels right after them.
TEST(IntakeColourTable, ShortTableIsTakenWithTheEntriesPastTheEndBlack) {
  for (uint16_t bitCount : {uint16_t{4}, uint16_t{8}}) {
    SCOPED_TRACE(bitCount);
    // Fewer than the 256 or 16 colours the bit count allows, so the pixels start where further
    // entries would stand.
    const int entries = bitCount == 8 ? 6 : 3;
    BmpFixture full = BuildBmp({40, 9, 1, bitCount, 0, {}});
    // Keeps the headers and the first entries, puts the only pixel row right behind them and moves
    // the pixel offset to match. With 8 bits the pixels start at 54 + 24 = 78, and their stride of
    // 12 ends the image at 90.
    std::vector<unsigned char> bmp(full.bytes.begin(), full.bytes.begin() + 54 + 4 * entries);
    const unsigned char* pixels = &full.bytes[full.pixelOffset];
    bmp.insert(bmp.end(), pixels, pixels + full.stride);
    WriteLE32(&bmp[10], static_cast<uint32_t>(54 + 4 * entries));
    ZBimage image;
    ASSERT_EQ(TakeExactCopy(&image, bmp), 1);
    EXPECT_EQ(memcmp(image.bits, pixels, full.stride), 0);
    int colourCount = bitCount == 8 ? 256 : 16;
    for (int i = 0; i < colourCount; i++) {
      // The table's own entries, then entries read from the pixel bytes, then none: black.
      size_t at = 54 + 4 * static_cast<size_t>(i);
      unsigned char expected[3] = {0, 0, 0};
      // An entry counts only if all its four bytes lie inside the image. With 8 bits, entries 6 to
      // 8 come from the pixel bytes 78 to 89, and entry 9, at 90, is the first black one.
      if (at + 4 <= bmp.size()) memcpy(expected, &bmp[at], 3);
      EXPECT_EQ(image.colors[i].rgbBlue, expected[0]) << i;
      EXPECT_EQ(image.colors[i].rgbGreen, expected[1]) << i;
      EXPECT_EQ(image.colors[i].rgbRed, expected[2]) << i;
      EXPECT_EQ(image.colors[i].rgbReserved, 1) << i;
    }
    ZBfree(nullptr, &image);
  }
}

TEST(IntakeColourTable, ImageWithoutTableNeedsNothingAt54) {
  // A 1×1 24-bit image of 50 bytes whose pixel lies inside its information header.
  std::vector<unsigned char> bmp = BuildBmp({40, 1, 1, 24, 0, {}}).bytes;
  // Four bytes less than the 54 of both headers. The pixel takes 46 to 48 and its padding byte 49,
  // where the header keeps biClrUsed, so the intake must accept an image that ends before its
  // header does.
  bmp.resize(50);
  WriteLE32(&bmp[10], 46);
  ZBimage image;
  ASSERT_EQ(TakeExactCopy(&image, bmp), 1);
  EXPECT_EQ(memcmp(image.bits, &bmp[46], 3), 0);
  ZBfree(nullptr, &image);
}

TEST(IntakeReplace, SecondIntakeReleasesTheFirstImage) {
  ZBimage image;
  memset(&image, 0, sizeof image);
  int gdiBefore = LiveGdiObjectCount();
  BmpFixture first = BuildBmp({40, 3, 3, 8, 0, {}});
  BmpFixture second = BuildBmp({40, 2, 2, 24, 0, {}});
  ASSERT_EQ(ZBmake2(nullptr, &image, first.bytes.data(), first.bytes.size(), 0), 1);
  // Counts the objects of the 8-bit image, its palette among them.
  int gdiWithOne = LiveGdiObjectCount();
  ASSERT_EQ(ZBmake2(nullptr, &image, second.bytes.data(), second.bytes.size(), 0), 1);
  // The palette handle of the first image must not stay in the record, where ZBfree would find it
  // again.
  EXPECT_EQ(image.palette, nullptr);
  EXPECT_EQ(image.bitCount, 24);
  // The 8-bit image had a palette, the 24-bit one has none.
  if (GdiObjectsCounted()) {
    EXPECT_EQ(LiveGdiObjectCount(), gdiWithOne - 1);
  }
  ZBfree(nullptr, &image);
  EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
}

}  // namespace
