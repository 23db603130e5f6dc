// DIB sections in memory DCs for the GDI tests and probes.
#include "tests/support/dib_section.h"

#include <string.h>

// Sets up and tears down a bitmap that tests can draw on and read through bits. MakeInfo zeroes
// the colours, which the caller fills in before DibOpen if the format needs them. DibOpen sets
// every field even when it fails, so DibClose can follow either way and undoes just what was made.
TestBitmapInfo MakeInfo(int32_t width, int32_t height, int bitCount, DWORD compression) {
  TestBitmapInfo info;
  memset(&info, 0, sizeof(info));
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitCount);
  info.header.biCompression = compression;
  return info;
}

int DibOpen(TestDib* dib, const TestBitmapInfo* info) {
  void* bits = nullptr;
  dib->dc = CreateCompatibleDC(nullptr);
  dib->bitmap = CreateDIBSection(dib->dc, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS,
                                 &bits, nullptr, 0);
  dib->bits = static_cast<unsigned char*>(bits);
  dib->oldBitmap = dib->bitmap != nullptr ? SelectObject(dib->dc, dib->bitmap) : nullptr;
  return dib->dc != nullptr && dib->bitmap != nullptr && dib->oldBitmap != nullptr;
}

void DibClose(TestDib* dib) {
  // GDI does not delete a bitmap still selected into a DC, so the old one goes back first.
  if (dib->oldBitmap != nullptr) SelectObject(dib->dc, dib->oldBitmap);
  if (dib->bitmap != nullptr) DeleteObject(dib->bitmap);
  if (dib->dc != nullptr) DeleteDC(dib->dc);
}
