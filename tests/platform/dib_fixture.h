// Building DIB sections and surface DCs for the GDI tests.
#pragma once

#include <stdint.h>

#include <vector>

#include "platform/gdi_internal.h"
#include "platform/win32.h"

// A BITMAPINFO with room for a full colour table (or the three masks).
struct TestBitmapInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

TestBitmapInfo MakeInfo(int32_t width, int32_t height, int bitCount, DWORD compression);

// A window-less surface of width x height, filled with fill, and a surface DC drawing onto it.
struct TestSurface {
  std::vector<uint32_t> pixels;
  GdiSurface surface;
  HDC dc;
};
void SurfaceOpen(TestSurface* target, int32_t width, int32_t height, uint32_t fill);
void SurfaceClose(TestSurface* target);
uint32_t SurfacePixel(const TestSurface* target, int32_t x, int32_t y);

// A memory DC with a DIB section of info selected into it.
struct TestDib {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ oldBitmap;
  unsigned char* bits;
};
int DibOpen(TestDib* dib, const TestBitmapInfo* info);
void DibClose(TestDib* dib);
