// The image record's GDI operations: releasing and building the palette.
#include <string.h>

#include <gtest/gtest.h>

#include "surface/bmp_intake.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/gdi_probe.h"
#include "tests/support/message_capture.h"

namespace {

TEST(ZBfree, EmptyRecordReleasesNothing) {
  ZBimage image;
  memset(&image, 0, sizeof image);
  ZBimage before = image;
  EXPECT_EQ(ZBfree(nullptr, &image), 1);
  // Compares the whole record, so a change to any field shows, not just to the handles.
  EXPECT_EQ(memcmp(&image, &before, sizeof image), 0);
}

TEST(ZBfree, ReleasesEveryObjectOnceAndKeepsBitCount) {
  ZBimage image;
  memset(&image, 0, sizeof image);
  int gdiBefore = LiveGdiObjectCount();
  // Eight bits a pixel, so that a palette is among the objects made.
  BmpFixture fixture = BuildBmp({40, 3, 3, 8, 0, {}});
  ASSERT_EQ(ZBmake2(nullptr, &image, fixture.bytes.data(), fixture.bytes.size(), 0), 1);
  // The rise of three can only be seen where the probe counts objects; the checks against
  // gdiBefore hold either way.
  if (GdiObjectsCounted()) {
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore + 3);
  }
  EXPECT_EQ(ZBfree(nullptr, &image), 1);
  EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
  EXPECT_EQ(image.memDC, nullptr);
  EXPECT_EQ(image.dibSection, nullptr);
  EXPECT_EQ(image.oldBitmap, nullptr);
  EXPECT_EQ(image.palette, nullptr);
  EXPECT_EQ(image.bitCount, 8);
  // Every handle is null by now, so a second release must succeed and leave the count where it
  // was.
  EXPECT_EQ(ZBfree(nullptr, &image), 1);
  EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
}

class PaletteTest : public ::testing::TestWithParam<int> {};

TEST_P(PaletteTest, OnlyFourAndEightBitImagesGetOne) {
  int bitCount = GetParam();
  ZBimage image;
  memset(&image, 0, sizeof image);
  // Without a memory DC the palette is still built; no colour table is set.
  image.bitCount = bitCount;
  // Blue holds the entry's index and the reserved byte a marker, 0x77, so the loop below can tell
  // entries ZBpalette touched from those it left.
  for (int i = 0; i < COLOUR_TABLE_SIZE; i++) image.colors[i] = {static_cast<BYTE>(i), 2, 3, 0x77};
  int gdiBefore = LiveGdiObjectCount();
  HPALETTE palette = ZBpalette(&image);
  int entries = bitCount == 8 ? 256 : bitCount == 4 ? 16 : 0;
  EXPECT_EQ(palette != nullptr, entries != 0);
  EXPECT_EQ(image.palette, palette);
  const int counted = GdiObjectsCounted();
  if (counted) {
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore + (entries != 0 ? 1 : 0));
  }
  // With 4 bits, entries 0 to 15 must have their reserved byte set to 1 and entry 16 onwards still
  // hold 0x77; with 24 bits, all keep it.
  for (int i = 0; i < COLOUR_TABLE_SIZE; i++) {
    EXPECT_EQ(image.colors[i].rgbReserved, i < entries ? 1 : 0x77) << i;
    EXPECT_EQ(image.colors[i].rgbBlue, static_cast<BYTE>(i));
  }
  // A second palette replaces the first.
  ZBpalette(&image);
  // Still one above the start: a first palette left unreleased would make it two.
  if (counted) {
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore + (entries != 0 ? 1 : 0));
  }
  // This test never calls ZBfree, so it deletes the last palette itself.
  if (image.palette != nullptr) DeleteObject(image.palette);
}

INSTANTIATE_TEST_SUITE_P(BitCounts, PaletteTest, ::testing::Values(2, 4, 8, 16, 24, 32));

}  // namespace
