// The box scaler against area averaging computed from its definition: every output pixel the mean
// of the source area it covers, whatever the lengths of the runs the pixels arrive in; the
// picture's colours read in runs from any column, and the picture shrunk.
#include "surface/box_scale.h"

#include <stdint.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "surface/picture_rows.h"
#include "surface/picture_shrink.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/gdi_probe.h"

namespace {

struct ScaleCase {
  const char* name;
  uint32_t sourceWidth, sourceHeight, outWidth, outHeight;
};

const ScaleCase SCALE_CASES[] = {
    {"same_size", 5, 3, 5, 3},      {"thirds", 3, 2, 2, 1},     {"halves", 8, 6, 4, 3},
    {"odd_to_odd", 7, 11, 3, 5},    {"one_column", 1, 9, 1, 4}, {"one_row_wide", 1000, 1, 7, 1},
    {"to_one_pixel", 13, 17, 1, 1}, {"primes", 97, 89, 31, 23}, {"nearly_same", 10, 10, 9, 9},
};

unsigned char SourceValue(uint32_t x, uint32_t y, int channel) {
  return static_cast<unsigned char>((x * 37 + y * 101 + static_cast<uint32_t>(channel) * 59) * 13 %
                                    256);
}

// The overlap of [a * scaleA, (a + 1) * scaleA) with [b * scaleB, (b + 1) * scaleB).
uint64_t Overlap(uint64_t a, uint64_t scaleA, uint64_t b, uint64_t scaleB) {
  uint64_t start = std::max(a * scaleA, b * scaleB);
  uint64_t end = std::min((a + 1) * scaleA, (b + 1) * scaleB);
  return end > start ? end - start : 0;
}

std::vector<unsigned char> ReferenceScale(const ScaleCase& c) {
  std::vector<unsigned char> out;
  uint64_t area = static_cast<uint64_t>(c.sourceWidth) * c.sourceHeight;
  for (uint32_t i = 0; i < c.outHeight; i++) {
    for (uint32_t j = 0; j < c.outWidth; j++) {
      for (int channel = 0; channel < 3; channel++) {
        uint64_t sum = 0;
        for (uint32_t y = 0; y < c.sourceHeight; y++) {
          uint64_t weightY = Overlap(y, c.outHeight, i, c.sourceHeight);
          for (uint32_t x = 0; weightY && x < c.sourceWidth; x++) {
            sum += SourceValue(x, y, channel) * weightY * Overlap(x, c.outWidth, j, c.sourceWidth);
          }
        }
        out.push_back(static_cast<unsigned char>((sum + area / 2) / area));
      }
    }
  }
  return out;
}

class BoxScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(BoxScaleTest, AveragesTheAreaWhateverTheRuns) {
  const ScaleCase& c = GetParam();
  std::vector<unsigned char> source;
  for (uint32_t y = 0; y < c.sourceHeight; y++) {
    for (uint32_t x = 0; x < c.sourceWidth; x++) {
      for (int channel = 0; channel < 3; channel++) source.push_back(SourceValue(x, y, channel));
    }
  }
  std::vector<unsigned char> expected = ReferenceScale(c);
  size_t pixels = source.size() / 3;
  // One pixel at a time, runs that end inside rows and across them, a row at a time, all at once.
  for (size_t run : {size_t(1), size_t(3), size_t(7), size_t(c.sourceWidth), pixels}) {
    SCOPED_TRACE(run);
    BoxScaler scaler;
    ASSERT_EQ(BoxScaleBegin(&scaler, c.sourceWidth, c.sourceHeight, c.outWidth, c.outHeight), 1);
    for (size_t at = 0; at < pixels; at += run) {
      BoxScaleAddPixels(&scaler, source.data() + at * 3, std::min(run, pixels - at));
    }
    // Pixels after the last row are not read: a null run would crash.
    BoxScaleAddPixels(&scaler, nullptr, 5);
    BoxScaleFinish(&scaler);
    std::vector<unsigned char> got(scaler.pixels, scaler.pixels + expected.size());
    EXPECT_EQ(got, expected);
    BoxScaleEnd(&scaler);
    BoxScaleEnd(&scaler);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoxScaleTest, ::testing::ValuesIn(SCALE_CASES),
                         CaseName<ScaleCase>);

// Sizes the scaler does not take are refused with nothing held; the widest sources cost no more
// than their output.
TEST(BoxScale, TakesEveryShrinkAndRefusesTheRest) {
  const ScaleCase refused[] = {
      {"no_output_width", 4, 4, 0, 2},
      {"no_output_height", 4, 4, 2, 0},
      {"enlarged_width", 4, 4, 5, 4},
      {"enlarged_height", 4, 4, 4, 5},
      {"area_over_2^56", UINT32_MAX, UINT32_MAX, 256, 256},
  };
  for (const ScaleCase& c : refused) {
    SCOPED_TRACE(c.name);
    BoxScaler scaler;
    EXPECT_EQ(BoxScaleBegin(&scaler, c.sourceWidth, c.sourceHeight, c.outWidth, c.outHeight), 0);
    EXPECT_EQ(scaler.pixels, nullptr);
    EXPECT_EQ(scaler.rowSums, nullptr);
    EXPECT_EQ(scaler.outSums, nullptr);
  }
  // 2^31 columns: arrays of the source's width would need gigabytes.
  BoxScaler wide;
  ASSERT_EQ(BoxScaleBegin(&wide, 1u << 31, 1u << 20, 256, 1), 1);
  BoxScaleEnd(&wide);
}

// Every pixel format: a run of one pixel from any column gives that pixel of the whole row, and a
// shrink to the picture's own size gives the whole rows.
TEST(PictureRunBgr, RunsFromAnyColumnAreThatPartOfTheRow) {
  for (const BmpCase& kind : BMP_KINDS) {
    SCOPED_TRACE(kind.name);
    if (!DibSectionsTake(kind.layout.bitCount)) continue;
    ZBimage image;
    ASSERT_EQ(TakeExactCopy(&image, BuildBmp(kind.layout).bytes), 1);
    uint32_t width = static_cast<uint32_t>(image.width),
             height = static_cast<uint32_t>(image.height);
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 3);
    for (uint32_t y = 0; y < height; y++) {
      unsigned char* row = rows.data() + static_cast<size_t>(y) * width * 3;
      PictureRunBgr(image, y, 0, width, row);
      for (uint32_t x = 0; x < width; x++) {
        unsigned char pixel[3];
        PictureRunBgr(image, y, x, 1, pixel);
        EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 3),
                  std::vector<unsigned char>(row + x * 3, row + x * 3 + 3))
            << x << ", " << y;
      }
    }
    BoxScaler scaler;
    ASSERT_EQ(PictureShrink(image, width, height, &scaler), 1);
    EXPECT_EQ(std::vector<unsigned char>(scaler.pixels, scaler.pixels + rows.size()), rows);
    BoxScaleEnd(&scaler);
    ZBfree(nullptr, &image);
  }
}

}  // namespace
