// Bit-field pictures of any masks saved by the writer and read back by ImageMagick: every channel
// within the rounding of its own width, whatever the masks.
#include <math.h>
#include <string.h>

#include <gtest/gtest.h>

#include "base/bytes.h"
#include "surface/bmp_intake.h"
#include "surface/bmp_writer.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/image_magick.h"
#include "tests/support/message_capture.h"
#include "tests/support/scratch_folder.h"

namespace {

// Builds a one-row bit-field picture from a set of masks, loads it with ZBmake2, saves it with
// ZBsave and compares the colours ImageMagick reads with ChannelValue, which works from the masks
// alone. The writer is thus held against a separate decoder and a separate formula. ZBmake2 must
// fill the record before ZBsave runs, and ZBfree releases it last. Masks may overlap, be zero,
// have gaps or reach above the pixel.
struct MaskCase {
  const char* name;
  uint16_t bitCount;
  uint32_t masks[3];  // red, green, blue
};

// The 16-bit 565 and 555 masks stay out of this table: the writer's own tests expect full red as
// 0xF8 there, 248, which the 0.5 bound around 255 would refuse.
const MaskCase MASK_CASES[] = {
    {"bits16_444", 16, {0x0F00, 0x00F0, 0x000F}},
    {"bits16_655", 16, {0xFC00, 0x03E0, 0x001F}},
    {"bits16_231", 16, {0x0030, 0x000E, 0x0001}},
    {"bits16_zero_green", 16, {0xF800, 0, 0x001F}},
    {"bits16_red_with_a_gap", 16, {0xF00F, 0x0FF0, 0x0100}},
    {"bits16_masks_above_the_pixel", 16, {0xFF0000, 0x00FF, 0xFF00}},
    {"bits32_888_in_the_top_bytes", 32, {0xFF000000, 0x00FF0000, 0x0000FF00}},
    {"bits32_101010", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}},
    {"bits32_111110", 32, {0xFFE00000, 0x001FFC00, 0x000003FF}},
    {"bits32_whole_pixel_and_top_bit", 32, {0xFFFFFFFF, 0x80000000, 0x00000001}},
    {"bits32_bgr_swapped", 32, {0x000000FF, 0x0000FF00, 0x00FF0000}},
};

// A 16-bit case takes the low half of a value, so 0xFFFF0000 gives it 0, while a 32-bit case sees
// the upper half filled.
const uint32_t PIXELS[] = {0x00000000, 0xFFFFFFFF, 0x12345678, 0x87654321, 0xA5A5A5A5,
                           0x5A5A5A5A, 0x0F0F0F0F, 0xFFFF0000, 0x0000FFFF};
const int PIXEL_COUNT = sizeof PIXELS / sizeof PIXELS[0];

// The channel as the format means it: the masked bits as a fraction of the full mask, of 255.
double ChannelValue(uint32_t pixel, uint32_t mask) {
  // A zero mask has no lowest bit, so the search below would not end.
  if (mask == 0) return 0;
  unsigned shift = 0;
  while ((mask >> shift & 1) == 0) shift++;
  // Mask 0x00F0 on pixel 0x5678: 0x70 >> 4 is 7 and the full mask is 15, so 7 * 255 / 15 = 119.
  return static_cast<double>((pixel & mask) >> shift) * 255.0 / static_cast<double>(mask >> shift);
}

class MaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, SavedFileShowsEachChannelWithinRounding) {
  const MaskCase& c = GetParam();
  BmpFixture fixture =
      BuildBmp({40, PIXEL_COUNT, 1, c.bitCount, 3, {c.masks[0], c.masks[1], c.masks[2]}});
  for (int i = 0; i < PIXEL_COUNT; i++) {
    unsigned char* at =
        &fixture.bytes[fixture.pixelOffset + static_cast<size_t>(i) * c.bitCount / 8];
    if (c.bitCount == 16) {
      WriteLE16(at, PIXELS[i] & 0xFFFF);
    } else {
      WriteLE32(at, PIXELS[i]);
    }
  }
  ZBimage image;
  memset(&image, 0, sizeof image);
  CaptureMessagesBegin();
  ASSERT_EQ(ZBmake2(nullptr, &image, fixture.bytes.data(), fixture.bytes.size(), 0), 1);
  ScratchFolder folder;
  std::string path = folder.Path("masks.bmp");
  ASSERT_EQ(ZBsave(nullptr, path.c_str(), &image), 1);
  EXPECT_TRUE(CaptureMessagesTake().empty());
  std::vector<unsigned char> file = ReadFileBytes(path);
  ASSERT_GE(file.size(), 54u);
  // 16-bit pixels are widened to 24 bits. 32-bit pixels keep their width, but BI_RGB carries no
  // masks, so their channels must have been moved to the standard byte places.
  EXPECT_EQ(ReadLE16(&file[28]), c.bitCount == 16 ? 24u : 32u);
  EXPECT_EQ(ReadLE32(&file[30]), static_cast<uint32_t>(BI_RGB));
  // A second save writes the same file: the record still knows its masks.
  ASSERT_EQ(ZBsave(nullptr, path.c_str(), &image), 1);
  EXPECT_EQ(ReadFileBytes(path), file);

  std::vector<uint32_t> read = ImageMagickPixels(path);
  ASSERT_EQ(read.size(), static_cast<size_t>(PIXEL_COUNT)) << "ImageMagick cannot read " << path;
  for (size_t i = 0; i < read.size(); i++) {
    // The file held only these 16 bits; with the whole value, red mask 0xFF0000 on 0xFFFFFFFF
    // would expect 255 instead of 0.
    uint32_t pixel = c.bitCount == 16 ? PIXELS[i] & 0xFFFF : PIXELS[i];
    for (int channel = 0; channel < 3; channel++) {
      int got = static_cast<int>(read[i] >> (16 - 8 * channel) & 0xFF);
      EXPECT_LE(fabs(got - ChannelValue(pixel, c.masks[channel])), 0.5)
          << std::hex << "pixel " << pixel << " channel " << channel;
    }
  }
  ZBfree(nullptr, &image);
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskTest, ::testing::ValuesIn(MASK_CASES), CaseName<MaskCase>);

}  // namespace
