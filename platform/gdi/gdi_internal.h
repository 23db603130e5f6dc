// What the software GDI and the window manager share: a window's client area is a 32-bit pixel
// surface that the window manager owns and the display host presents.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

// Pixels are 0x00RRGGBB, the top row first, width pixels a row.
struct GdiSurface {
  int32_t width;
  int32_t height;
  uint32_t* pixels;
  // Called by the GDI after it drew the pixels in rect of the surface of window hwnd: the owner's
  // chance to show them. May be null.
  void (*drawn)(HWND hwnd, const RECT* rect);
};

// A device context that draws onto the surface (a window DC of hwnd, or the screen's when surface
// is null), and its release: 1, or 0 when dc is no surface DC of hwnd.
HDC GdiCreateSurfaceDC(HWND hwnd, GdiSurface* surface);
int GdiDeleteSurfaceDC(HWND hwnd, HDC dc);
