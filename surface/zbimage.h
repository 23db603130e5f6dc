// The record of the one image held: its description, its pixels in a DIB section selected into a
// memory device context of its own, its palette, and where it came from.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "base/sizes.h"
#include "platform/win32.h"
#include "surface/bmp_layout.h"

enum { COLOUR_TABLE_SIZE = 256 };

struct ZBimage {
  int32_t bitCount;     // 2, 4, 8, 16, 24 or 32; 0 when the record holds no image
  int32_t orientation;  // +1 rows bottom-up, -1 top-down
  int32_t width;
  int32_t height;
  HDC memDC;
  HBITMAP dibSection;
  HBITMAP oldBitmap;
  HPALETTE palette;  // 4- and 8-bit images only
  char sourcePath[PATH_BUFFER_SIZE];
  int32_t imageCount;
  int32_t imageNumber;
  BITMAPINFOHEADER header;  // with colors, one BITMAPINFO of 256 entries
  // With BI_BITFIELDS, entries 0-2 hold the red, green and blue masks.
  RGBQUAD colors[COLOUR_TABLE_SIZE];
  unsigned char* bits;  // the DIB section's pixels
};

static_assert(offsetof(ZBimage, colors) == offsetof(ZBimage, header) + sizeof(BITMAPINFOHEADER),
              "header and colors must form one BITMAPINFO");

// Releases the record's GDI objects and sets their handles to null. Always returns 1.
int ZBfree(HWND hwnd, ZBimage* image);

// Builds the GDI palette and the DIB colour table of a 4- or 8-bit image from colors.
// Returns the new palette, or null for any other bit count.
HPALETTE ZBpalette(ZBimage* image);
