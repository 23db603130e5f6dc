// Drawing the current image into the main window's client area, and sizing the window.
#pragma once

#include <stdint.h>

#include "surface/zbimage.h"

enum { FIT_SHRINK = 0, FIT_ALWAYS = 1, FIT_NONE = 2 };

extern int32_t fitMode;
extern int32_t syncWindowSize;
// Size of the picture drawn last, as drawn; all ones before the first picture.
extern uint32_t lastDrawnWidth;
extern uint32_t lastDrawnHeight;

void PaintImage(HWND hwnd, ZBimage* image);
// The WM_PAINT handling: BeginPaint erases and validates, PaintImage draws the whole client area.
void PaintWindow(HWND hwnd, ZBimage* image);
void FitWindowToImage(HWND hwnd, ZBimage* image);
void SetClientSize(HWND hwnd, int32_t width, int32_t height);
