// What the GDI the tests run on can do, asked of it directly: the Win32 layer and Windows differ
// where the format leaves the choice to the platform.
#include "tests/support/gdi_probe.h"

#include <string.h>

#include <gtest/gtest.h>

#include "surface/bmp_intake.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/message_capture.h"

// Tries small GDI operations and reports what came of them, so that the suites can fit their
// expectations to the platform they run on. The two probes delete what they make, so asking leaves
// nothing behind in the GDI count. Where DibSectionsTake answers 0 for a picture's bit count, a
// test goes on to ExpectDibSectionRefusal, which runs the intake itself and takes the messages it
// showed.
int GdiObjectsCounted() {
  int before = LiveGdiObjectCount();
  HDC dc = CreateCompatibleDC(nullptr);
  int counted = dc != nullptr && LiveGdiObjectCount() == before + 1;
  if (dc != nullptr) DeleteDC(dc);
  return counted;
}

int DibSectionsTake(int bitCount) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info;
  memset(&info, 0, sizeof info);
  info.header.biSize = sizeof info.header;
  info.header.biWidth = 4;
  info.header.biHeight = 4;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitCount);
  info.header.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  // biClrUsed is still 0 from the memset, which means a full colour table: 256 entries for 8 bits,
  // just what info has room for.
  HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (dc != nullptr) DeleteDC(dc);
  return bitmap != nullptr;
}

void ExpectDibSectionRefusal(const std::vector<unsigned char>& bmp) {
  ZBimage image;
  memset(&image, 0, sizeof image);
  std::unique_ptr<unsigned char[]> exact = ExactCopy(bmp.data(), bmp.size());
  CaptureMessagesBegin();
  EXPECT_EQ(ZBmake2(nullptr, &image, exact.get(), bmp.size(), 0), 0);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  // A failed ASSERT_EQ leaves only this function, before messages[0] could be read from an empty
  // vector; the calling test goes on.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "内部エラーです（CreateDIBSection in ZBmake2）");
  EXPECT_EQ(messages[0].caption, "Error!");
  EXPECT_EQ(image.bitCount, 0);
  EXPECT_EQ(image.memDC, nullptr);
  EXPECT_EQ(image.dibSection, nullptr);
}
