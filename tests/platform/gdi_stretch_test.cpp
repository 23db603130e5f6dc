// StretchBlt: the destination rectangle covered exactly and nothing outside it touched, the
// source rectangle honoured, the four stretch modes (BLACKONWHITE the default), and HALFTONE
// scaling that neither aliases when shrinking nor blocks when enlarging.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "platform/testing/layer_testing.h"
#include "tests/platform/dib_fixture.h"

namespace {

// Surfaces are filled with this before a blit, so a pixel that still has it was not drawn. No
// source bitmap here contains the colour.
const uint32_t SENTINEL = 0x00FF00FF;

// Lets each of the three colour channels differ by one, to allow for rounding, but wants the top
// byte to be equal. Against 0x336699, 0x346698 passes and 0x356699 does not.
int Near(uint32_t pixel, uint32_t want) {
  for (int shift = 0; shift <= 16; shift += 8) {
    int a = static_cast<int>((pixel >> shift) & 0xFF);
    int b = static_cast<int>((want >> shift) & 0xFF);
    if (abs(a - b) > 1) return 0;
  }
  return (pixel >> 24) == (want >> 24);
}

// Fills a 24-bit DIB with one colour (0x00RRGGBB).
void PaintUniform(TestDib* dib, int32_t width, int32_t height, uint32_t colour) {
  // Rows are padded to a multiple of 4 bytes: 10 pixels take 30 bytes, so the stride is 32.
  size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      unsigned char* p = dib->bits + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
      // A 24-bit DIB stores blue, green, red, so 0x336699 becomes the bytes 99 66 33. Each cast
      // keeps just the low byte of the shifted value.
      p[0] = static_cast<unsigned char>(colour);
      p[1] = static_cast<unsigned char>(colour >> 8);
      p[2] = static_cast<unsigned char>(colour >> 16);
    }
  }
}

TEST(GdiStretchBlt, CoversExactlyTheDestinationRectangle) {
  const uint32_t colour = 0x336699;
  // The rows mix enlarging, shrinking and both at once, and two of them hang over the edge of the
  // 40 by 30 surface. The one at -5,20 shows columns 0 to 24 and rows 20 to 29; the one at 38,28
  // shows only a 2 by 2 corner.
  const struct {
    int sourceWidth, sourceHeight, x, y, width, height;
  } cases[] = {
      {10, 10, 3, 2, 25, 25},   {100, 80, 0, 0, 20, 16}, {10, 40, 5, 5, 30, 10},
      {7, 3, 1, 0, 13, 29},     {1, 1, 0, 0, 40, 30},    {200, 103, 0, 0, 100, 51},
      {30, 20, -5, 20, 30, 20}, {5, 5, 38, 28, 9, 9},    {64, 64, 2, 3, 1, 1},
  };
  int before = PlatformLiveGdiObjects();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " to " << c.x
                                      << "," << c.y << " " << c.width << "x" << c.height);
    ScopedDib dib(MakeInfo(c.sourceWidth, c.sourceHeight, 24, BI_RGB));
    ASSERT_TRUE(dib.opened);
    PaintUniform(&dib, c.sourceWidth, c.sourceHeight, colour);
    ScopedSurface screen(40, 30, SENTINEL);
    EXPECT_TRUE(StretchBlt(screen.dc, c.x, c.y, c.width, c.height, dib.dc, 0, 0, c.sourceWidth,
                           c.sourceHeight, SRCCOPY));
    // A bad blit could fail for all 1200 pixels, so only the first five of each case are reported.
    int wrong = 0;
    for (int32_t y = 0; y < 30; ++y) {
      for (int32_t x = 0; x < 40; ++x) {
        // The rectangle is not clipped here; the loops visit just the pixels of the surface, which
        // has the same effect.
        int inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
        uint32_t pixel = SurfacePixel(&screen, x, y);
        // Drawn pixels may be off by rounding, but outside the rectangle even the smallest change
        // is an error.
        if (inside ? !Near(pixel, colour) : pixel != SENTINEL) {
          if (wrong++ < 5)
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixel;
        }
      }
    }
  }
  EXPECT_EQ(PlatformLiveGdiObjects(), before);
}

// Left half red, right half blue; the source rectangle picks one half, which must then fill the
// whole destination without the other half bleeding in.
TEST(GdiStretchBlt, ShowsOnlyTheSourceRectangle) {
  TestBitmapInfo info = MakeInfo(4, 4, 32, BI_RGB);
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  uint32_t* pixels = reinterpret_cast<uint32_t*>(dib.bits);
  // i % 4 is the column, as a row is 4 pixels without padding. All rows are alike, so the DIB's
  // bottom-up order makes no difference.
  for (int i = 0; i < 16; ++i) pixels[i] = (i % 4) < 2 ? 0xFF0000u : 0x0000FFu;
  // Width 8 enlarges the chosen half and width 1 squeezes it into a single pixel. A scaler that
  // reads one column too far would mix red and blue in either direction.
  const struct {
    int sourceX;
    int width;
    uint32_t colour;
  } cases[] = {{0, 8, 0xFF0000}, {2, 8, 0x0000FF}, {0, 1, 0xFF0000}, {2, 1, 0x0000FF}};
  for (const auto& c : cases) {
    ScopedSurface screen(8, 8, SENTINEL);
    EXPECT_TRUE(StretchBlt(screen.dc, 0, 0, c.width, c.width, dib.dc, c.sourceX, 0, 2, 4, SRCCOPY));
    for (int32_t y = 0; y < c.width; ++y) {
      for (int32_t x = 0; x < c.width; ++x) {
        EXPECT_TRUE(Near(SurfacePixel(&screen, x, y), c.colour))
            << "source x " << c.sourceX << ", pixel " << x << "," << y << " is " << std::hex
            << SurfacePixel(&screen, x, y);
      }
    }
  }
}

// Only the destination pixels that show existing source pixels are drawn.
TEST(GdiStretchBlt, SourceBeyondTheBitmapDrawsNothingThere) {
  ScopedDib dib(MakeInfo(4, 4, 24, BI_RGB));
  ASSERT_TRUE(dib.opened);
  PaintUniform(&dib, 4, 4, 0x00FF00);
  ScopedSurface screen(10, 10, SENTINEL);
  // The source rectangle covers columns and rows 2 to 5, but the bitmap ends at 3. At a scale of 2
  // the two existing ones fill destination 0 to 3, and 4 to 7 have to stay untouched.
  EXPECT_TRUE(StretchBlt(screen.dc, 0, 0, 8, 8, dib.dc, 2, 2, 4, 4, SRCCOPY));
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 10; ++x) {
      uint32_t pixel = SurfacePixel(&screen, x, y);
      if (x < 4 && y < 4) {
        EXPECT_TRUE(Near(pixel, 0x00FF00)) << x << "," << y;
      } else {
        EXPECT_EQ(pixel, SENTINEL) << x << "," << y;
      }
    }
  }
}

// A one-pixel checkerboard shrunk by 4 averages to grey everywhere in HALFTONE; point sampling
// would give only black and white.
TEST(GdiStretchBlt, HalftoneShrinkingAveragesInsteadOfAliasing) {
  TestBitmapInfo info = MakeInfo(64, 64, 8, BI_RGB);
  // The table has two colours; entry 1 is made white, so the pixel bytes 0 and 1 give the
  // checkerboard.
  info.header.biClrUsed = 2;
  info.colors[1] = {0xFF, 0xFF, 0xFF, 0};
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  for (int y = 0; y < 64; ++y) {
    // A row of 64 one-byte pixels is already a multiple of 4, so y * 64 is the true row offset.
    for (int x = 0; x < 64; ++x) dib.bits[y * 64 + x] = static_cast<unsigned char>((x + y) % 2);
  }
  ScopedSurface screen(16, 16, SENTINEL);
  SetStretchBltMode(screen.dc, HALFTONE);
  EXPECT_TRUE(StretchBlt(screen.dc, 0, 0, 16, 16, dib.dc, 0, 0, 64, 64, SRCCOPY));
  for (uint32_t pixel : screen.pixels) {
    for (int shift = 0; shift <= 16; shift += 8) {
      uint32_t channel = (pixel >> shift) & 0xFF;
      // Each destination pixel covers 4 by 4 source pixels, 8 black and 8 white, and 255 / 2 is
      // about 0x80. The range leaves 8 steps on either side for the filter's weights and rounding.
      EXPECT_GE(channel, 0x78u);
      EXPECT_LE(channel, 0x88u);
    }
  }
}

// Black beside white enlarged 10 times in HALFTONE: a ramp, rising left to right, from black to
// white.
TEST(GdiStretchBlt, HalftoneEnlargingInterpolates) {
  TestBitmapInfo info = MakeInfo(2, 1, 32, BI_RGB);
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  // Only the second pixel is written; the first is black because a new DIB section is zeroed.
  reinterpret_cast<uint32_t*>(dib.bits)[1] = 0xFFFFFF;
  ScopedSurface screen(20, 1, SENTINEL);
  SetStretchBltMode(screen.dc, HALFTONE);
  EXPECT_TRUE(StretchBlt(screen.dc, 0, 0, 20, 1, dib.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(SurfacePixel(&screen, 0, 0), 0u);
  EXPECT_EQ(SurfacePixel(&screen, 19, 0), 0xFFFFFFu);
  int between = 0;
  for (int32_t x = 1; x < 20; ++x) {
    // All colours here are grey, so the lowest channel is enough to follow the ramp.
    uint32_t left = SurfacePixel(&screen, x - 1, 0) & 0xFF;
    uint32_t here = SurfacePixel(&screen, x, 0) & 0xFF;
    EXPECT_GE(here, left) << x;
    // Adds one for each pixel that is clearly neither black nor white. Interpolating at j * 2 / 20
    // gives steps of about 25, which puts pixels 2 to 8 in this range, while plain repetition
    // would put none there.
    between += here > 0x20 && here < 0xE0;
  }
  EXPECT_GE(between, 4);
}

TEST(GdiStretchBlt, SameSizeCopiesExactlyAndEmptyOrWrongSizesAreHandled) {
  TestBitmapInfo info = MakeInfo(3, 1, 4, BI_RGB);
  // RGBQUAD is in the order blue, green, red, so this entry reads 0x010203 as a pixel.
  info.colors[2] = {0x03, 0x02, 0x01, 0};
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  // With 4 bits the high half of a byte is the left pixel: 0x20 is index 2 followed by index 0.
  dib.bits[0] = 0x20;
  ScopedSurface copied(3, 1, SENTINEL);
  EXPECT_TRUE(StretchBlt(copied.dc, 0, 0, 3, 1, dib.dc, 0, 0, 3, 1, SRCCOPY));
  EXPECT_EQ(SurfacePixel(&copied, 0, 0), 0x010203u);
  EXPECT_EQ(SurfacePixel(&copied, 1, 0), 0u);

  ScopedSurface screen(3, 1, SENTINEL);
  // An empty destination counts as success, while the empty source two lines below is a failure.
  EXPECT_TRUE(StretchBlt(screen.dc, 0, 0, 0, 0, dib.dc, 0, 0, 3, 1, SRCCOPY)) << "nothing to draw";
  // A negative width would ask for a mirrored image, which this StretchBlt refuses.
  EXPECT_FALSE(StretchBlt(screen.dc, 0, 0, -3, 1, dib.dc, 0, 0, 3, 1, SRCCOPY));
  EXPECT_FALSE(StretchBlt(screen.dc, 0, 0, 3, 1, dib.dc, 0, 0, 0, 1, SRCCOPY));
  // A raster operation other than SRCCOPY is refused.
  EXPECT_FALSE(StretchBlt(screen.dc, 0, 0, 3, 1, dib.dc, 0, 0, 3, 1, 0));
  EXPECT_FALSE(StretchBlt(screen.dc, 0, 0, 40000, 1, dib.dc, 0, 0, 3, 1, SRCCOPY));
  // Checked once after all the calls, since neither the empty blit nor a refused one may draw a
  // pixel.
  for (uint32_t pixel : screen.pixels) EXPECT_EQ(pixel, SENTINEL);
}

TEST(GdiStretchBlt, OntoAMemoryDib) {
  ScopedDib source(MakeInfo(2, 2, 24, BI_RGB));
  ASSERT_TRUE(source.opened);
  PaintUniform(&source, 2, 2, 0x804020);
  // The negative height makes the DIB top-down, so pixels[y * 5 + x] below is row y counted from
  // the top.
  TestBitmapInfo info = MakeInfo(5, -3, 32, BI_RGB);
  ScopedDib dest(info);
  ASSERT_TRUE(dest.opened);
  EXPECT_TRUE(StretchBlt(dest.dc, 1, 1, 4, 2, source.dc, 0, 0, 2, 2, SRCCOPY));
  const uint32_t* pixels = reinterpret_cast<const uint32_t*>(dest.bits);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // The destination starts at 1,1 and reaches the far edges, so row 0 and column 0 keep the
      // zeros of a new DIB section.
      uint32_t want = x >= 1 && y >= 1 ? 0x804020u : 0u;
      EXPECT_TRUE(Near(pixels[y * 5 + x], want)) << x << "," << y;
    }
  }
}

TEST(GdiStretchBlt, ModesStartAtBlackOnWhiteAndOnlyTheFourAreTaken) {
  ScopedSurface screen(1, 1, SENTINEL);
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetStretchBltMode(screen.dc), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(memory), BLACKONWHITE);
  // Setting a mode returns the previous one, so each call also checks what the call before it
  // stored.
  EXPECT_EQ(SetStretchBltMode(memory, HALFTONE), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(memory, COLORONCOLOR), HALFTONE);
  // The modes run from 1 to 4, and 0 and 5 are the nearest values outside. The result 0 means
  // failure, and the mode set before stays in force.
  EXPECT_EQ(SetStretchBltMode(memory, 0), 0);
  EXPECT_EQ(SetStretchBltMode(memory, 5), 0);
  EXPECT_EQ(GetStretchBltMode(memory), COLORONCOLOR);
  EXPECT_EQ(SetStretchBltMode(nullptr, HALFTONE), 0);
  // Neither value is a valid result here, so the zeros checked below must have been written by the
  // call.
  POINT origin = {-1, -1};
  EXPECT_TRUE(SetBrushOrgEx(memory, 3, 4, &origin));
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_TRUE(SetBrushOrgEx(memory, 0, 0, &origin));
  EXPECT_EQ(origin.x, 3);
  EXPECT_EQ(origin.y, 4);
  EXPECT_TRUE(SetBrushOrgEx(memory, 0, 0, nullptr));
  EXPECT_FALSE(SetBrushOrgEx(nullptr, 0, 0, nullptr));
  DeleteDC(memory);
}

// Eight pixels in a row (or a column) shrunk to three: the pixels whose centres fall into a
// destination pixel make it, {0 1 2} {3 4} {5 6 7}; to one, all but the last, as Windows does.
// BLACKONWHITE ANDs them, WHITEONBLACK ORs them, COLORONCOLOR keeps the last of a row and the
// first of a column, HALFTONE averages the area covered (2/3 of pixel 2 for the first one).
const uint32_t EIGHT[] = {0xF0F0F0, 0xCCCCCC, 0xAAAAAA, 0x0F0F0F,
                          0x3C3C3C, 0xFF0000, 0x00FF00, 0x0000FF};

TEST(GdiStretchBlt, ShrinkingCombinesThePixelsThatFallTogetherByTheMode) {
  // Worked through for the first pixel, {0 1 2}: F0 & CC & AA is 80, F0 | CC | AA is FE, and the
  // HALFTONE average is (240 + 204 + 2/3 * 170) / (8/3) = 209, or D1. A row with size 1 uses only
  // the first expected value.
  const struct {
    const char* name;
    int mode, down, size;
    uint32_t expected[3];
  } cases[] = {
      {"BLACKONWHITE across", BLACKONWHITE, 0, 3, {0x808080, 0x0C0C0C, 0x000000}},
      {"BLACKONWHITE down", BLACKONWHITE, 1, 3, {0x808080, 0x0C0C0C, 0x000000}},
      {"WHITEONBLACK across", WHITEONBLACK, 0, 3, {0xFEFEFE, 0x3F3F3F, 0xFFFFFF}},
      {"WHITEONBLACK down", WHITEONBLACK, 1, 3, {0xFEFEFE, 0x3F3F3F, 0xFFFFFF}},
      {"COLORONCOLOR across", COLORONCOLOR, 0, 3, {0xAAAAAA, 0x3C3C3C, 0x0000FF}},
      {"COLORONCOLOR down", COLORONCOLOR, 1, 3, {0xF0F0F0, 0x0F0F0F, 0xFF0000}},
      {"HALFTONE across", HALFTONE, 0, 3, {0xD1D1D1, 0x513131, 0x406060}},
      {"HALFTONE down", HALFTONE, 1, 3, {0xD1D1D1, 0x513131, 0x406060}},
      {"WHITEONBLACK to one", WHITEONBLACK, 0, 1, {0xFFFFFF}},
      {"COLORONCOLOR to one", COLORONCOLOR, 0, 1, {0x00FF00}},
      {"COLORONCOLOR down to one", COLORONCOLOR, 1, 1, {0xF0F0F0}},
      {"BLACKONWHITE to one", BLACKONWHITE, 0, 1, {0x000000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The column is made top-down, so the colours lie from top to bottom in the order of EIGHT.
    // Pixels of 32 bits need no padding either way, and one memcpy serves both shapes.
    TestBitmapInfo info = MakeInfo(c.down ? 1 : 8, c.down ? -8 : 1, 32, BI_RGB);
    ScopedDib dib(info);
    ASSERT_TRUE(dib.opened);
    memcpy(dib.bits, EIGHT, sizeof EIGHT);
    ScopedSurface screen(c.down ? 1 : c.size, c.down ? c.size : 1, SENTINEL);
    SetStretchBltMode(screen.dc, c.mode);
    EXPECT_TRUE(StretchBlt(screen.dc, 0, 0, c.down ? 1 : c.size, c.down ? c.size : 1, dib.dc, 0, 0,
                           c.down ? 1 : 8, c.down ? 8 : 1, SRCCOPY));
    for (int i = 0; i < c.size; ++i) {
      // Compared exactly, without Near, because the rounding of the averages is part of what is
      // tested.
      EXPECT_EQ(screen.pixels[static_cast<size_t>(i)], c.expected[i]) << "pixel " << i;
    }
  }
}

// Enlarging, every mode but HALFTONE repeats the source pixel under each destination pixel's
// centre (on a boundary, the one before it); HALFTONE interpolates between the source pixels
// around j * n / m, the last one standing for what lies beyond it.
TEST(GdiStretchBlt, EnlargingRepeatsPixelsOrInterpolatesInHalftone) {
  const uint32_t THREE[] = {0x000000, 0x808080, 0xFFFFFF};
  // From 3 to 7, the centre of pixel 2 lies at 2.5 * 3 / 7 = 1.07 and shows source pixel 1. From 2
  // to 3, the middle centre lies at exactly 1 and takes pixel 0. In HALFTONE from 2 to 5, pixel 1
  // lies at 0.4, and 0.4 * 128 is about 51, or 0x33.
  const struct {
    const char* name;
    int mode, sourceWidth, width;
    uint32_t expected[7];
  } cases[] = {
      {"3 to 7",
       COLORONCOLOR,
       3,
       7,
       {0x000000, 0x000000, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0xFFFFFF}},
      {"2 to 3, a centre on the boundary", BLACKONWHITE, 2, 3, {0x000000, 0x000000, 0x808080}},
      {"2 to 5 in HALFTONE", HALFTONE, 2, 5, {0x000000, 0x333333, 0x666666, 0x808080, 0x808080}},
      {"3 to 7 in HALFTONE",
       HALFTONE,
       3,
       7,
       {0x000000, 0x373737, 0x6E6E6E, 0xA4A4A4, 0xDBDBDB, 0xFFFFFF, 0xFFFFFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestBitmapInfo info = MakeInfo(c.sourceWidth, 1, 32, BI_RGB);
    ScopedDib dib(info);
    ASSERT_TRUE(dib.opened);
    // A source two pixels wide takes only the first two colours, which is why those cases end in
    // 0x808080.
    memcpy(dib.bits, THREE, static_cast<size_t>(c.sourceWidth) * 4);
    ScopedSurface screen(c.width, 1, SENTINEL);
    SetStretchBltMode(screen.dc, c.mode);
    EXPECT_TRUE(StretchBlt(screen.dc, 0, 0, c.width, 1, dib.dc, 0, 0, c.sourceWidth, 1, SRCCOPY));
    for (int i = 0; i < c.width; ++i) {
      EXPECT_EQ(screen.pixels[static_cast<size_t>(i)], c.expected[i]) << "pixel " << i;
    }
  }
}

// The default mode ANDs: a one-pixel checkerboard shrunk by two turns black, as on Windows.
TEST(GdiStretchBlt, DefaultModeDarkensAShrunkCheckerboard) {
  TestBitmapInfo info = MakeInfo(8, 8, 32, BI_RGB);
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  uint32_t* pixels = reinterpret_cast<uint32_t*>(dib.bits);
  // i / 8 is the row, and adding it shifts the pattern by one pixel on every other row; without it
  // there would be vertical stripes.
  for (int i = 0; i < 64; ++i) pixels[i] = (i + i / 8) % 2 ? 0xFFFFFFu : 0u;
  ScopedSurface screen(4, 4, SENTINEL);
  // No mode is set beforehand, as the default is what is being tested. Every 2 by 2 block holds
  // two black pixels, so ANDing it gives 0.
  EXPECT_TRUE(StretchBlt(screen.dc, 0, 0, 4, 4, dib.dc, 0, 0, 8, 8, SRCCOPY));
  for (uint32_t pixel : screen.pixels) EXPECT_EQ(pixel, 0u);
}

}  // namespace
