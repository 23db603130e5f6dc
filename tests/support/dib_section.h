// DIB sections in memory DCs for the GDI tests and probes, on the Win32 layer and on Windows.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

// A BITMAPINFO with room for a full colour table (or the three masks).
struct TestBitmapInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

TestBitmapInfo MakeInfo(int32_t width, int32_t height, int bitCount, DWORD compression);

// A memory DC with a DIB section of info selected into it.
struct TestDib {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ oldBitmap;
  unsigned char* bits;
};
int DibOpen(TestDib* dib, const TestBitmapInfo* info);
void DibClose(TestDib* dib);
