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
};

// The window manager's side: the client surface of a window, or null for no window.
GdiSurface* WmClientSurface(HWND hwnd);
// The window manager's side: the surface's pixels in rect have been drawn; the host may show them.
void WmSurfaceChanged(HWND hwnd, const RECT* rect);

// The GDI's side: a device context that draws onto the surface (a window DC, or the screen's when
// surface is null), and its release.
HDC GdiCreateSurfaceDC(HWND hwnd, GdiSurface* surface);
void GdiDeleteSurfaceDC(HDC dc);
