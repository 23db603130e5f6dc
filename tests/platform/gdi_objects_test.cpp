// The software GDI's objects: DCs, DIB sections, palettes, selection and deletion rules, and the
// live-object count that proves nothing leaks.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include "platform/testing/layer_testing.h"
#include "tests/platform/dib_fixture.h"

namespace {

// The returned bitmap belongs to the caller, who must delete it or the live counts compared below
// come out too high. bits may be null when the test has no use for the pixel address. The two null
// arguments mean no DC and no file mapping, so the memory comes from CreateDIBSection itself.
HBITMAP MakeDib(const TestBitmapInfo* info, void** bits) {
  return CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS, bits,
                          nullptr, 0);
}

// LOGPALETTE declares room for a single entry, so a local struct with the same leading fields and
// 256 entries is cast to it. entries must not exceed 256, because CreatePalette reads as many
// entries as the count says. A count of 0 is passed on as it is, and one test uses that to provoke
// a refusal.
HPALETTE MakePalette(WORD entries) {
  struct {
    WORD version;
    WORD count;
    PALETTEENTRY entries[256];
  } logPalette;
  // Makes every entry black with no flags, so no entry holds leftover stack bytes.
  memset(&logPalette, 0, sizeof(logPalette));
  // 0x300 is the version LOGPALETTE asks for; a palette with 0x200 is refused further down.
  logPalette.version = 0x300;
  logPalette.count = entries;
  return CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logPalette));
}

TEST(GdiObjects, LiveCountFollowsCreateAndDelete) {
  // Counts are compared with this starting value, not with zero, so objects that already exist do
  // not matter.
  int before = PlatformLiveGdiObjects();
  // The cycle runs three times so that a count that only drifts when objects are created again
  // shows up too.
  for (int cycle = 0; cycle < 3; ++cycle) {
    TestBitmapInfo info = MakeInfo(5, 3, 8, BI_RGB);
    HDC window = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(window);
    // The screen DC goes back before the count is read, so the three new objects are the memory
    // DC, the bitmap and the palette.
    ReleaseDC(nullptr, window);
    HBITMAP bitmap = MakeDib(&info, nullptr);
    HPALETTE palette = MakePalette(16);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(PlatformLiveGdiObjects(), before + 3);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SelectPalette(dc, palette, FALSE);
    // The result is the number of entries realized, here all 16 of the selected palette.
    EXPECT_EQ(RealizePalette(dc), 16u);
    // Palette and bitmap have to be swapped out before they are deleted, because DeleteObject
    // refuses an object that a DC still holds.
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_EQ(SelectObject(dc, old), bitmap);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(PlatformLiveGdiObjects(), before);
  }
}

TEST(GdiObjects, MemoryDcStartsWithStockMonochromeBitmap) {
  TestBitmapInfo info = MakeInfo(2, 2, 24, BI_RGB);
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = MakeDib(&info, nullptr);
  // The first selection hands back what the new memory DC held from the start, which is how the
  // test gets hold of the stock bitmap.
  HGDIOBJ stock = SelectObject(first, bitmap);
  ASSERT_NE(stock, nullptr);
  // The stock bitmap may sit in several DCs at once; it is never deleted.
  EXPECT_EQ(SelectObject(second, stock), stock);
  // Deleting a stock object reports success but has no effect: the same handle is selected again
  // on the next line, which also frees the DIB for deletion.
  EXPECT_TRUE(DeleteObject(stock));
  EXPECT_EQ(SelectObject(first, stock), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_TRUE(DeleteDC(second));
}

TEST(GdiObjects, DibSectionSitsInOneDcAtATime) {
  TestBitmapInfo info = MakeInfo(4, 4, 32, BI_RGB);
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = MakeDib(&info, nullptr);
  HGDIOBJ old = SelectObject(first, bitmap);
  // The refused call must leave the first DC's selection alone, which the next line confirms by
  // getting the same bitmap back.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "reselecting into the same DC is allowed";
  EXPECT_FALSE(DeleteObject(bitmap)) << "a selected bitmap is not deleted";
  EXPECT_EQ(SelectObject(first, old), bitmap);
  // What comes back is the second DC's own stock bitmap, so the earlier refusal did not empty that
  // DC.
  EXPECT_NE(SelectObject(second, bitmap), nullptr) << "free again once selected out";
  // The second DC is deleted while it still holds the bitmap. That has to end the selection, or
  // the DeleteObject after it would be refused.
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_TRUE(DeleteObject(bitmap)) << "deleting the DC released the bitmap, not deleted it";
  EXPECT_TRUE(DeleteDC(first));
}

TEST(GdiObjects, DeletingDcLeavesSelectedObjectsAlive) {
  int before = PlatformLiveGdiObjects();
  TestBitmapInfo info = MakeInfo(3, 3, 16, BI_RGB);
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = MakeDib(&info, &bits);
  HPALETTE palette = MakePalette(4);
  SelectObject(dc, bitmap);
  SelectPalette(dc, palette, FALSE);
  EXPECT_FALSE(DeleteObject(palette)) << "a selected palette is not deleted";
  EXPECT_TRUE(DeleteDC(dc));
  // Only the DC has gone from the count; the bitmap and the palette remain and are still the
  // caller's to delete.
  EXPECT_EQ(PlatformLiveGdiObjects(), before + 2);
  // The pixels belong to the bitmap and not to the DC, so they can still be written after
  // DeleteDC. Had they been freed with the DC, the address sanitizer would report this write.
  static_cast<unsigned char*>(bits)[0] = 1;
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(PlatformLiveGdiObjects(), before);
}

TEST(GdiObjects, WrongAndStaleHandlesAreRefused) {
  TestBitmapInfo info = MakeInfo(1, 1, 8, BI_RGB);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = MakeDib(&info, nullptr);
  HPALETTE palette = MakePalette(2);
  HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
  // Its address serves as a handle that GDI never gave out.
  int local = 0;

  // Each call in this group has one handle of the wrong kind, and each reports failure in its own
  // way: null, GDI_ERROR, FALSE or 0.
  EXPECT_EQ(SelectObject(dc, dc), nullptr);
  EXPECT_EQ(SelectObject(dc, &local), nullptr);
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(bitmap), bitmap), nullptr);
  EXPECT_EQ(SelectPalette(dc, reinterpret_cast<HPALETTE>(bitmap), FALSE), nullptr);
  EXPECT_EQ(SelectPalette(reinterpret_cast<HDC>(palette), palette, FALSE), nullptr);
  EXPECT_EQ(RealizePalette(reinterpret_cast<HDC>(palette)), GDI_ERROR);
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(bitmap)));
  EXPECT_FALSE(DeleteObject(dc));
  EXPECT_FALSE(DeleteObject(&local));
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(palette)), nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "a memory DC is deleted, not released";

  // The ordinary deletions still succeed, so none of the refused calls damaged or released an
  // object.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_TRUE(DeleteDC(dc));
  // The same handles once more, now stale: a second delete has to be refused.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(palette));
  EXPECT_FALSE(DeleteDC(dc));
  // The brush is a valid object, so the null can only be due to the deleted DC.
  EXPECT_EQ(SelectObject(dc, brush), nullptr);
}

TEST(GdiObjects, StockObjects) {
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  HGDIOBJ palette = GetStockObject(DEFAULT_PALETTE);
  ASSERT_NE(black, nullptr);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  // Read after both stock objects have been fetched, so fetching them cannot shift the comparison.
  int before = PlatformLiveGdiObjects();
  EXPECT_TRUE(DeleteObject(black));
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
  EXPECT_EQ(PlatformLiveGdiObjects(), before);

  HDC dc = CreateCompatibleDC(nullptr);
  // The test does not fix which brush a new DC starts with, only that there is one and that it can
  // be put back.
  HGDIOBJ firstBrush = SelectObject(dc, black);
  EXPECT_NE(firstBrush, nullptr);
  EXPECT_EQ(SelectObject(dc, firstBrush), black);
  DeleteDC(dc);
}

TEST(GdiObjects, DcsStartWithDefaultPaletteAndSelectPaletteSwaps) {
  HPALETTE defaultPalette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  HPALETTE palette = MakePalette(256);
  ScopedSurface window(2, 2, 0);
  HDC memory = CreateCompatibleDC(window.dc);
  // Painting selects one palette into the window DC and the memory DC at once.
  EXPECT_EQ(SelectPalette(window.dc, palette, FALSE), defaultPalette);
  EXPECT_EQ(SelectObject(memory, palette), defaultPalette) << "SelectObject goes to SelectPalette";
  EXPECT_EQ(RealizePalette(window.dc), 256u);
  EXPECT_EQ(RealizePalette(memory), 256u);
  // Taking the palette out of one DC is not enough. The memory DC still holds it, so it can be
  // deleted only after the second swap.
  EXPECT_EQ(SelectPalette(window.dc, defaultPalette, FALSE), palette);
  EXPECT_FALSE(DeleteObject(palette)) << "still selected into the memory DC";
  EXPECT_EQ(SelectPalette(memory, defaultPalette, FALSE), palette);
  EXPECT_TRUE(DeleteObject(palette));
  DeleteDC(memory);
}

TEST(GdiObjects, CreatePaletteRefusesMalformedInput) {
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
  EXPECT_EQ(MakePalette(0), nullptr);
  // The count and the entry are well formed, so only the version can cause the refusal.
  LOGPALETTE wrongVersion = {0x200, 1, {{1, 2, 3, 0}}};
  EXPECT_EQ(CreatePalette(&wrongVersion), nullptr);
}

TEST(GdiObjects, WindowDcWithoutWindowSurfaceAndScreenDc) {
  int before = PlatformLiveGdiObjects();
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  // A DC from GetDC counts as a live object until it is released.
  EXPECT_EQ(PlatformLiveGdiObjects(), before + 1);
  EXPECT_FALSE(DeleteDC(screen)) << "a window DC goes back through ReleaseDC";
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // The first release ended the DC, so releasing it again returns 0 and must not lower the count a
  // second time.
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
  EXPECT_EQ(PlatformLiveGdiObjects(), before);
}

// One header to try. A negative height means a top-down DIB, and accepted says whether
// CreateDIBSection should return a bitmap.
struct DibCase {
  const char* name;
  int32_t width;
  int32_t height;
  int bitCount;
  DWORD compression;
  DWORD headerSize;
  int accepted;
};

// The last three rows strain the size arithmetic. 65536 pixels of 32 bits make 262144 bytes a row,
// and 8193 rows make 2147745792 bytes, just over 2^31. INT32_MAX pixels of 4 bytes overflow a
// 32-bit stride. INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated.
const DibCase DIB_CASES[] = {
    {"1 bit", 9, 2, 1, BI_RGB, 40, 1},
    {"2 bits", 9, 2, 2, BI_RGB, 40, 1},
    {"4 bits top-down", 9, -2, 4, BI_RGB, 40, 1},
    {"8 bits", 1, 1, 8, BI_RGB, 40, 1},
    {"16 bits masks", 3, 3, 16, BI_BITFIELDS, 40, 1},
    {"24 bits V5 header", 3, 3, 24, BI_RGB, 124, 1},
    {"32 bits masks", 3, 3, 32, BI_BITFIELDS, 40, 1},
    {"zero width", 0, 3, 24, BI_RGB, 40, 0},
    {"negative width", -3, 3, 24, BI_RGB, 40, 0},
    {"zero height", 3, 0, 24, BI_RGB, 40, 0},
    {"3 bits", 3, 3, 3, BI_RGB, 40, 0},
    {"24 bits with masks", 3, 3, 24, BI_BITFIELDS, 40, 0},
    {"8 bits with masks", 3, 3, 8, BI_BITFIELDS, 40, 0},
    {"run-length 8", 3, 3, 8, 1, 40, 0},
    {"core header", 3, 3, 24, BI_RGB, 12, 0},
    {"unknown header size", 3, 3, 24, BI_RGB, 41, 0},
    {"over 2 GiB", 65536, 8193, 32, BI_RGB, 40, 0},
    {"stride beyond 32 bits", INT32_MAX, 1, 32, BI_RGB, 40, 0},
    {"most negative height", 1, INT32_MIN, 8, BI_RGB, 40, 0},
};

TEST(GdiDibSection, AcceptsTheFormatsAndRefusesTheRest) {
  int before = PlatformLiveGdiObjects();
  for (const DibCase& c : DIB_CASES) {
    TestBitmapInfo info = MakeInfo(c.width, c.height, c.bitCount, c.compression);
    info.header.biSize = c.headerSize;
    // Starts as a non-null pointer, so a null seen after a refusal must have been written by
    // CreateDIBSection.
    void* bits = &info;
    HBITMAP bitmap = MakeDib(&info, &bits);
    EXPECT_EQ(bitmap != nullptr, c.accepted != 0) << c.name;
    EXPECT_EQ(bits != nullptr, c.accepted != 0) << c.name << ": *bits is null on failure";
    if (bitmap != nullptr) {
      EXPECT_TRUE(DeleteObject(bitmap));
    }
  }
  EXPECT_EQ(PlatformLiveGdiObjects(), before);
}

TEST(GdiDibSection, RefusesFileMappingAndPaletteIndices) {
  TestBitmapInfo info = MakeInfo(2, 2, 8, BI_RGB);
  const BITMAPINFO* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
  // Its address stands in for a file mapping handle; being non-null is enough to make the call
  // fail.
  int section = 0;
  // Usage 1 is DIB_PAL_COLORS, a colour table of palette indices. Each of the three calls has one
  // unacceptable argument, and a null bits pointer is not one, since MakeDib passes it elsewhere
  // with success.
  EXPECT_EQ(CreateDIBSection(nullptr, bmi, 1, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, nullptr, &section, 0), nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(GdiDibSection, PixelMemoryIsZeroedAndAsLargeAsStrideTimesHeight) {
  // Rows are filled up to 4 bytes: 9 pixels of 4 bits take 8 bytes, 3 of 24 bits 12 bytes.
  const struct {
    int32_t width;
    int32_t height;
    int bitCount;
    // Stride times the height without its sign. 33 pixels of 1 bit need 5 bytes, padded to 8; 5
    // pixels of 16 bits need 10, padded to 12, and two rows make 24.
    size_t size;
  } cases[] = {{9, 5, 4, 40}, {3, -2, 24, 24}, {1, 3, 2, 12}, {33, 1, 1, 8}, {5, 2, 16, 24}};
  for (const auto& c : cases) {
    TestBitmapInfo info = MakeInfo(c.width, c.height, c.bitCount, BI_RGB);
    void* bits = nullptr;
    HBITMAP bitmap = MakeDib(&info, &bits);
    ASSERT_NE(bitmap, nullptr);
    const unsigned char* bytes = static_cast<const unsigned char*>(bits);
    // Counting the bytes that are not zero gives one failure per bitmap instead of one per byte.
    size_t nonZero = 0;
    for (size_t i = 0; i < c.size; ++i) nonZero += bytes[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    // Under the address sanitizer, a block smaller than this would make the write fail loudly.
    memset(bits, 0xA5, c.size);
    DeleteObject(bitmap);
  }
}

TEST(GdiDibSection, SetDibColorTableClipsToTheDibsEntries) {
  RGBQUAD table[256];
  memset(table, 0x40, sizeof(table));
  // A DIB has 2^bitCount entries, or clrUsed if that is set and smaller, and set is how many of
  // the requested ones lie inside. With 4 bits, start 10 leaves 16 - 10 = 6 and start 16 leaves
  // none. A clrUsed of 16 at 2 bits is cut to 4, and 300 at 8 bits to 256. A 24-bit DIB has no
  // table to set.
  const struct {
    int bitCount;
    DWORD clrUsed;
    UINT start;
    UINT count;
    UINT set;
  } cases[] = {
      {8, 0, 0, 256, 256}, {4, 0, 0, 256, 16},  {4, 0, 10, 256, 6},
      {4, 0, 16, 1, 0},    {8, 20, 0, 256, 20}, {2, 16, 0, 256, 4},
      {2, 0, 3, 1, 1},     {24, 0, 0, 256, 0},  {8, 300, 0, 256, 256},
  };
  for (const auto& c : cases) {
    TestBitmapInfo info = MakeInfo(2, 2, c.bitCount, BI_RGB);
    info.header.biClrUsed = c.clrUsed;
    ScopedDib dib(info);
    ASSERT_TRUE(dib.opened);
    EXPECT_EQ(SetDIBColorTable(dib.dc, c.start, c.count, table), c.set)
        << c.bitCount << " bits, start " << c.start;
  }
  HDC empty = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetDIBColorTable(empty, 0, 2, table), 0u) << "the stock bitmap's table is not changed";
  DeleteDC(empty);
  EXPECT_EQ(SetDIBColorTable(nullptr, 0, 2, table), 0u);
}

}  // namespace
