// Drawing the current image into the main window's client area, and sizing the window.
#pragma once

#include <stdint.h>

#include "surface/zbimage.h"

enum { FIT_SHRINK = 0, FIT_ALWAYS = 1, FIT_NONE = 2 };

extern int32_t fitMode;
extern int32_t syncWindowSize;
// 1 while the window covers the screen: the picture is centred, and the window keeps its size.
extern int32_t fullScreen;
// Size of the picture drawn last, as drawn; NOTHING_DRAWN (all ones) before the first picture.
static const uint32_t NOTHING_DRAWN = 0xFFFFFFFFu;
extern uint32_t lastDrawnWidth;
extern uint32_t lastDrawnHeight;

// Draws image into the client area of hwnd at its top-left corner (centred in full screen),
// pixel for pixel or scaled to the client area as fitMode says, keeping its aspect ratio, with
// the rest of the area black.
// Selects and realizes the image's palette for the draw and puts the old ones back. Draws
// nothing when the record holds no image.
void PaintImage(HWND hwnd, ZBimage* image);
// Frees the shrunk copy painting may have made of the picture: before another picture is
// loaded into the record, and when the window goes.
void PaintReleaseCopies(void);
// The WM_PAINT handling: BeginPaint erases and validates, PaintImage draws the whole client area.
void PaintWindow(HWND hwnd, ZBimage* image);
// Gives the client area the picture's size when syncWindowSize is 1, an image is held and the
// window is not full screen, no narrower than the menu bar on one line, and keeps the window on
// the monitor's work area (smaller and moved when it must be); otherwise changes nothing.
void FitWindowToImage(HWND hwnd, ZBimage* image);
// Sizes the window so that its client area is width x height, the menu bar however many lines it
// wraps onto; the window keeps its position.
void SetClientSize(HWND hwnd, int32_t width, int32_t height);
