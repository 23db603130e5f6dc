// BitBlt and FillRect: every DIB format and orientation converted exactly, clipping to both
// bitmaps, colour tables read at blit time, and the calls that must be refused.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/testing/layer_testing.h"
#include "tests/platform/dib_fixture.h"
#include "tests/support/hex_bytes.h"

namespace {

const uint32_t SENTINEL = 0x00DEAD5A;

// Colour table entry i of the palette fixtures, and the pixel it shows as.
RGBQUAD TableEntry(int i) {
  RGBQUAD quad = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 16), 0};
  return quad;
}
uint32_t TablePixel(int i) {
  return static_cast<uint32_t>((i * 16) & 0xFF) << 16 | static_cast<uint32_t>(255 - i) << 8 |
         static_cast<uint32_t>(i);
}

// A 3 x 2 picture: rows as stored bottom-up (bottom row first), and the pixels expected on screen,
// top row first.
struct FormatCase {
  const char* name;
  int bitCount;
  DWORD compression;
  uint32_t masks[3];
  const char* bottomUpRows;
  uint32_t expected[6];
};

const FormatCase FORMAT_CASES[] = {
    {"1 bit",
     1,
     BI_RGB,
     {},
     "60 00 00 00  A0 00 00 00",
     {TablePixel(1), TablePixel(0), TablePixel(1), TablePixel(0), TablePixel(1), TablePixel(1)}},
    {"2 bits",
     2,
     BI_RGB,
     {},
     "2C 00 00 00  D8 00 00 00",
     {TablePixel(3), TablePixel(1), TablePixel(2), TablePixel(0), TablePixel(2), TablePixel(3)}},
    {"4 bits",
     4,
     BI_RGB,
     {},
     "0A 50 00 00  F1 90 00 00",
     {TablePixel(15), TablePixel(1), TablePixel(9), TablePixel(0), TablePixel(10), TablePixel(5)}},
    {"8 bits",
     8,
     BI_RGB,
     {},
     "00 FF 10 00  C8 01 4D 00",
     {TablePixel(200), TablePixel(1), TablePixel(77), TablePixel(0), TablePixel(255),
      TablePixel(16)}},
    // 5-5-5; the top bit is not used; channels widen to 8 bits by repeating their top bits.
    {"16 bits 5-5-5",
     16,
     BI_RGB,
     {},
     "00 00 E0 03 21 84 00 00  FF 7F 00 7C 10 00 00 00",
     {0xFFFFFF, 0xFF0000, 0x000084, 0x000000, 0x00FF00, 0x080808}},
    {"16 bits 5-6-5 masks",
     16,
     BI_BITFIELDS,
     {0xF800, 0x07E0, 0x001F},
     "1F 00 FF FF 10 84 00 00  00 F8 E0 07 20 00 00 00",
     {0xFF0000, 0x00FF00, 0x000400, 0x0000FF, 0xFFFFFF, 0x848284}},
    // The levels where repeating the top bits and rounding v * 255 / max part: 3, 7, 24, 28 of
    // 5 bits, 11, 48, 52 of 6; and masks of 4, 3, 7 and 6 bits.
    {"16 bits 5-5-5, repeated top bits",
     16,
     BI_RGB,
     {},
     "00 00 00 00 00 00 00 00  F8 0C 03 73 80 1F 00 00",
     {0x1839C6, 0xE7C618, 0x39E700, 0, 0, 0}},
    {"16 bits 5-6-5, repeated top bits",
     16,
     BI_BITFIELDS,
     {0xF800, 0x07E0, 0x001F},
     "00 00 00 00 00 00 00 00  60 01 00 06 80 06 00 00",
     {0x002C00, 0x00C300, 0x00D300, 0, 0, 0}},
    {"16 bits 4-4-4 masks",
     16,
     BI_BITFIELDS,
     {0x0F00, 0x00F0, 0x000F},
     "00 00 00 00 00 00 00 00  42 08 FF 0F 01 00 00 00",
     {0x884422, 0xFFFFFF, 0x000011, 0, 0, 0}},
    {"16 bits 3-7-6 masks",
     16,
     BI_BITFIELDS,
     {0xE000, 0x1FC0, 0x003F},
     "00 00 00 00 00 00 00 00  00 E0 00 20 C0 1F 00 00",
     {0xFC0000, 0x240000, 0x00FF00, 0, 0, 0}},
    {"24 bits",
     24,
     BI_RGB,
     {},
     "CC BB AA FF EE DD 03 02 01 00 00 00  33 22 11 66 55 44 99 88 77 00 00 00",
     {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203}},
    {"32 bits, fourth byte ignored",
     32,
     BI_RGB,
     {},
     "CC BB AA 00 FF EE DD 00 03 02 01 00  33 22 11 FF 66 55 44 00 99 88 77 80",
     {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203}},
    {"32 bits red lowest",
     32,
     BI_BITFIELDS,
     {0x000000FF, 0x0000FF00, 0x00FF0000},
     "AA BB CC 00 DD EE FF 00 01 02 03 00  11 22 33 FF 44 55 66 00 77 88 99 00",
     {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203}},
    {"32 bits 10-10-10",
     32,
     BI_BITFIELDS,
     {0x3FF00000, 0x000FFC00, 0x000003FF},
     "FF FF FF 3F 00 00 00 00 00 00 00 00  00 00 F0 3F 00 00 08 00 FF 03 00 00",
     {0xFF0000, 0x008000, 0x0000FF, 0xFFFFFF, 0x000000, 0x000000}},
};

TestBitmapInfo FormatInfo(const FormatCase& c, int32_t height) {
  TestBitmapInfo info = MakeInfo(3, height, c.bitCount, c.compression);
  if (c.bitCount <= 8) {
    for (int i = 0; i < 256; ++i) info.colors[i] = TableEntry(i);
  } else if (c.compression == BI_BITFIELDS) {
    memcpy(info.colors, c.masks, sizeof(c.masks));
  }
  return info;
}

TEST(GdiBitBlt, EveryFormatAndOrientationGivesTheExactPixels) {
  int before = PlatformLiveGdiObjects();
  for (const FormatCase& c : FORMAT_CASES) {
    std::vector<unsigned char> rows = HexBytes(c.bottomUpRows);
    size_t stride = rows.size() / 2;
    for (int topDown = 0; topDown <= 1; ++topDown) {
      SCOPED_TRACE(std::string(c.name) + (topDown ? ", top-down" : ", bottom-up"));
      TestBitmapInfo info = FormatInfo(c, topDown ? -2 : 2);
      ScopedDib dib(info);
      ASSERT_TRUE(dib.opened);
      // Top-down, the same picture stores its top row first.
      memcpy(dib.bits, rows.data() + (topDown ? stride : 0), stride);
      memcpy(dib.bits + stride, rows.data() + (topDown ? 0 : stride), stride);
      ScopedSurface screen(5, 4, SENTINEL);
      EXPECT_TRUE(BitBlt(screen.dc, 1, 1, 3, 2, dib.dc, 0, 0, SRCCOPY));
      for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
          int inside = x >= 1 && x < 4 && y >= 1 && y < 3;
          uint32_t want = inside ? c.expected[(y - 1) * 3 + (x - 1)] : SENTINEL;
          EXPECT_EQ(SurfacePixel(&screen, x, y), want) << "at " << x << "," << y;
        }
      }
    }
  }
  EXPECT_EQ(PlatformLiveGdiObjects(), before);
}

// Source pixel (x, y) of the clipping fixture.
uint32_t ClipSourcePixel(int32_t x, int32_t y) {
  return 0x100000u + static_cast<uint32_t>(x) * 0x100u + static_cast<uint32_t>(y);
}

TEST(GdiBitBlt, ClipsToBothBitmaps) {
  const int32_t sourceSize = 4;
  const int32_t screenWidth = 6;
  const int32_t screenHeight = 5;
  const struct {
    int x, y, width, height, sourceX, sourceY;
  } cases[] = {
      {0, 0, 4, 4, 0, 0},   {-2, -1, 4, 4, 0, 0},   {4, 3, 4, 4, 0, 0}, {0, 0, 4, 4, 2, 1},
      {1, 1, 4, 4, -2, -1}, {0, 0, 100, 100, 0, 0}, {5, 4, 1, 1, 3, 3}, {6, 0, 3, 3, 0, 0},
      {0, 0, 3, 3, 4, 0},   {-3, -3, 9, 9, -1, -2}, {2, 0, 0, 3, 0, 0},
  };
  TestBitmapInfo info = MakeInfo(sourceSize, -sourceSize, 32, BI_RGB);
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  uint32_t* pixels = reinterpret_cast<uint32_t*>(dib.bits);
  for (int32_t y = 0; y < sourceSize; ++y) {
    for (int32_t x = 0; x < sourceSize; ++x) pixels[y * sourceSize + x] = ClipSourcePixel(x, y);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "blit " << c.x << "," << c.y << " " << c.width << "x"
                                      << c.height << " from " << c.sourceX << "," << c.sourceY);
    ScopedSurface screen(screenWidth, screenHeight, SENTINEL);
    EXPECT_TRUE(
        BitBlt(screen.dc, c.x, c.y, c.width, c.height, dib.dc, c.sourceX, c.sourceY, SRCCOPY));
    for (int32_t y = 0; y < screenHeight; ++y) {
      for (int32_t x = 0; x < screenWidth; ++x) {
        int32_t sx = c.sourceX + x - c.x;
        int32_t sy = c.sourceY + y - c.y;
        int inRect = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
        int inSource = sx >= 0 && sx < sourceSize && sy >= 0 && sy < sourceSize;
        uint32_t want = inRect && inSource ? ClipSourcePixel(sx, sy) : SENTINEL;
        EXPECT_EQ(SurfacePixel(&screen, x, y), want) << "at " << x << "," << y;
      }
    }
  }
}

TEST(GdiBitBlt, ColourTableChangesShowInLaterBlits) {
  TestBitmapInfo info = MakeInfo(2, 1, 8, BI_RGB);
  for (int i = 0; i < 256; ++i) info.colors[i] = TableEntry(i);
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  dib.bits[0] = 7;
  dib.bits[1] = 200;
  ScopedSurface screen(2, 1, SENTINEL);
  BitBlt(screen.dc, 0, 0, 2, 1, dib.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(SurfacePixel(&screen, 0, 0), TablePixel(7));

  RGBQUAD replacement[2] = {{0x01, 0x02, 0x03, 0}, {0x04, 0x05, 0x06, 1}};
  EXPECT_EQ(SetDIBColorTable(dib.dc, 199, 2, replacement), 2u);
  BitBlt(screen.dc, 0, 0, 2, 1, dib.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(SurfacePixel(&screen, 0, 0), TablePixel(7));
  EXPECT_EQ(SurfacePixel(&screen, 1, 0), 0x060504u);
}

TEST(GdiBitBlt, DibKeepsTheFormatItWasCreatedWith) {
  TestBitmapInfo info = MakeInfo(2, 2, 4, BI_RGB);
  info.colors[1] = {0x30, 0x20, 0x10, 0};
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  dib.bits[0] = 0x11;  // bottom row: both pixels index 1
  // Later changes to the caller's header and table do not reach the DIB section.
  info.header.biBitCount = 8;
  info.header.biHeight = -2;
  info.colors[1] = {0xFF, 0xFF, 0xFF, 0};
  ScopedSurface screen(2, 2, SENTINEL);
  BitBlt(screen.dc, 0, 0, 2, 2, dib.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(SurfacePixel(&screen, 0, 1), 0x102030u);
  EXPECT_EQ(SurfacePixel(&screen, 1, 1), 0x102030u);
  EXPECT_EQ(SurfacePixel(&screen, 0, 0), 0u);
}

TEST(GdiBitBlt, PaletteIndexBeyondTheTableShowsBlack) {
  TestBitmapInfo info = MakeInfo(2, 1, 8, BI_RGB);
  info.header.biClrUsed = 2;
  info.colors[0] = {0x10, 0x20, 0x30, 0};
  info.colors[1] = {0x40, 0x50, 0x60, 0};
  info.colors[2] = {0xFF, 0xFF, 0xFF, 0};
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  dib.bits[0] = 1;
  dib.bits[1] = 2;
  ScopedSurface screen(2, 1, SENTINEL);
  BitBlt(screen.dc, 0, 0, 2, 1, dib.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(SurfacePixel(&screen, 0, 0), 0x605040u);
  EXPECT_EQ(SurfacePixel(&screen, 1, 0), 0u);
}

// Blits into memory DCs store each pixel in the destination's own format.
TEST(GdiBitBlt, OntoMemoryDibsOfOtherFormats) {
  TestBitmapInfo sourceInfo = MakeInfo(2, 1, 24, BI_RGB);
  ScopedDib source(sourceInfo);
  ASSERT_TRUE(source.opened);
  memcpy(source.bits, HexBytes("FF 00 00 40 80 C0").data(), 6);
  const struct {
    const char* name;
    int bitCount;
    DWORD compression;
    uint32_t masks[3];
    const char* expected;
  } cases[] = {
      {"32 bits", 32, BI_RGB, {}, "FF 00 00 00 40 80 C0 00"},
      {"24 bits top-down", 24, BI_RGB, {}, "FF 00 00 40 80 C0"},
      {"16 bits 5-6-5", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, "1F 00 08 BC"},
      {"8 bits nearest entry", 8, BI_RGB, {}, "02 01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestBitmapInfo info = MakeInfo(2, -1, c.bitCount, c.compression);
    memcpy(info.colors, c.masks, sizeof(c.masks));
    if (c.bitCount == 8) {
      info.header.biClrUsed = 3;
      info.colors[0] = {0x00, 0x00, 0x00, 0};
      info.colors[1] = {0x3F, 0x7F, 0xBF, 0};
      info.colors[2] = {0xF0, 0x00, 0x00, 0};
    }
    ScopedDib dest(info);
    ASSERT_TRUE(dest.opened);
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCCOPY));
    std::vector<unsigned char> expected = HexBytes(c.expected);
    EXPECT_EQ(std::vector<unsigned char>(dest.bits, dest.bits + expected.size()), expected);
  }
}

TEST(GdiBitBlt, RefusesWhatItCannotCopy) {
  TestBitmapInfo info = MakeInfo(2, 2, 32, BI_RGB);
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  ScopedSurface screen(2, 2, SENTINEL);
  EXPECT_FALSE(BitBlt(screen.dc, 0, 0, 2, 2, dib.dc, 0, 0, 0x00EE0086));
  EXPECT_FALSE(BitBlt(dib.dc, 0, 0, 2, 2, screen.dc, 0, 0, SRCCOPY)) << "source is a window DC";
  EXPECT_FALSE(BitBlt(dib.dc, 1, 0, 1, 2, dib.dc, 0, 0, SRCCOPY)) << "bitmap onto itself";
  EXPECT_FALSE(BitBlt(screen.dc, 0, 0, -2, 2, dib.dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(screen.dc, 0, 0, 2, 2, reinterpret_cast<HDC>(dib.bitmap), 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, dib.dc, 0, 0, SRCCOPY));
  for (uint32_t pixel : screen.pixels) EXPECT_EQ(pixel, SENTINEL);

  HDC window = GetDC(nullptr);
  EXPECT_TRUE(BitBlt(window, 0, 0, 2, 2, dib.dc, 0, 0, SRCCOPY)) << "the screen shows nothing";
  ReleaseDC(nullptr, window);
}

TEST(GdiFillRect, FillsTheClippedRectangleWithTheBrushColour) {
  ScopedSurface screen(4, 3, SENTINEL);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT rect = {-1, 1, 3, 10};
  EXPECT_EQ(FillRect(screen.dc, &rect, black), 1);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      uint32_t want = x < 3 && y >= 1 ? 0u : SENTINEL;
      EXPECT_EQ(SurfacePixel(&screen, x, y), want) << x << "," << y;
    }
  }
  RECT everything = {0, 0, 4, 3};
  EXPECT_EQ(FillRect(screen.dc, &everything, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  for (uint32_t pixel : screen.pixels) EXPECT_EQ(pixel, 0xFFFFFFu);
  RECT empty = {2, 2, 1, 3};
  EXPECT_EQ(FillRect(screen.dc, &empty, black), 1);
  for (uint32_t pixel : screen.pixels) EXPECT_EQ(pixel, 0xFFFFFFu);
  EXPECT_EQ(FillRect(screen.dc, &everything, reinterpret_cast<HBRUSH>(screen.dc)), 0);
  EXPECT_EQ(FillRect(screen.dc, nullptr, black), 0);
}

TEST(GdiFillRect, FillsMemoryDibsInTheirFormat) {
  TestBitmapInfo info = MakeInfo(3, 2, 16, BI_RGB);
  ScopedDib dib(info);
  ASSERT_TRUE(dib.opened);
  memset(dib.bits, 0x55, 16);
  RECT rect = {1, 0, 3, 1};  // the top row, which is stored last
  EXPECT_EQ(FillRect(dib.dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_EQ(std::vector<unsigned char>(dib.bits, dib.bits + 16),
            HexBytes("55 55 55 55 55 55 55 55  55 55 FF 7F FF 7F 55 55"));
}

}  // namespace
