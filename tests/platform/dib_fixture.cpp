// Building DIB sections and surface DCs for the GDI tests.
#include "tests/platform/dib_fixture.h"

#include <string.h>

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

void SurfaceOpen(TestSurface* target, int32_t width, int32_t height, uint32_t fill) {
  target->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  target->surface.width = width;
  target->surface.height = height;
  target->surface.pixels = target->pixels.data();
  target->dc = GdiCreateSurfaceDC(nullptr, &target->surface);
}

void SurfaceClose(TestSurface* target) { GdiDeleteSurfaceDC(target->dc); }

uint32_t SurfacePixel(const TestSurface* target, int32_t x, int32_t y) {
  return target->pixels[static_cast<size_t>(y) * static_cast<size_t>(target->surface.width) +
                        static_cast<size_t>(x)];
}

int DibOpen(TestDib* dib, const TestBitmapInfo* info) {
  void* bits = nullptr;
  dib->dc = CreateCompatibleDC(nullptr);
  dib->bitmap = CreateDIBSection(dib->dc, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS,
                                 &bits, nullptr, 0);
  dib->bits = static_cast<unsigned char*>(bits);
  dib->oldBitmap = SelectObject(dib->dc, dib->bitmap);
  return dib->dc != nullptr && dib->bitmap != nullptr && dib->oldBitmap != nullptr;
}

void DibClose(TestDib* dib) {
  SelectObject(dib->dc, dib->oldBitmap);
  DeleteObject(dib->bitmap);
  DeleteDC(dib->dc);
}
