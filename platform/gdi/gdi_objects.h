// The software GDI's objects. A handle is a pointer to one of these structures; every call finds
// the handle among the stock objects and the live list before touching it, so a stale or foreign
// handle is refused instead of dereferenced.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/gdi/gdi_internal.h"
#include "platform/win32.h"

enum GdiKind { GDI_KIND_DC = 1, GDI_KIND_BITMAP, GDI_KIND_PALETTE, GDI_KIND_BRUSH };

enum { GDI_MAX_COLOURS = 256, GDI_CHANNELS = 3 };

struct GdiObject {
  GdiObject* next;
  GdiObject* prev;
  int kind;
  int stock;
};

// One colour channel of a 16-, 24- or 32-bit pixel: the mask, its lowest bit, the largest value
// it holds once shifted down and the bits that value takes (0 for an empty mask).
struct GdiChannel {
  uint32_t mask;
  int shift;
  uint32_t max;
  int bits;
};

struct GdiDC;

struct GdiBitmap {
  GdiObject object;
  int32_t width;
  int32_t height;  // always positive; topDown says how the rows lie in memory
  int topDown;
  int bitCount;
  size_t stride;
  unsigned char* bits;
  uint32_t colourCount;  // palette formats: entries of colors in use
  RGBQUAD colors[GDI_MAX_COLOURS];
  GdiChannel channels[GDI_CHANNELS];  // 16, 24 and 32 bits: red, green, blue
  GdiDC* selectedInto;                // the one DC holding it, or null
};

struct GdiPalette {
  GdiObject object;
  uint32_t count;
  PALETTEENTRY* entries;
  int selectCount;  // DCs it is selected into
};

struct GdiBrush {
  GdiObject object;
  COLORREF colour;
};

struct GdiDC {
  GdiObject object;
  int memory;           // 1: a memory DC drawing into its bitmap; 0: a surface DC
  HWND hwnd;            // surface DCs: the window told about changes (null for none)
  GdiSurface* surface;  // surface DCs: the pixels, or null for the screen
  GdiBitmap* bitmap;    // memory DCs: the bitmap selected
  GdiPalette* palette;
  GdiBrush* brush;
  int stretchMode;  // BLACKONWHITE, WHITEONBLACK, COLORONCOLOR or HALFTONE
  POINT brushOrigin;
};

// The object behind handle when it is live (or stock) and of the given kind, else null.
GdiObject* GdiFind(const void* handle, int kind);
GdiDC* GdiFindDC(HDC dc);
GdiBitmap* GdiFindBitmap(const void* handle);
GdiPalette* GdiFindPalette(const void* handle);
GdiBrush* GdiFindBrush(const void* handle);
// Puts a freshly allocated object on the live list; GdiUnlink takes it off before it is freed.
void GdiLink(GdiObject* object, int kind);
void GdiUnlink(GdiObject* object);

// Moves dc's palette selection to palette, keeping the selection counts; returns the previous one.
GdiPalette* GdiSwapPalette(GdiDC* dc, GdiPalette* palette);

// Row y of a 24- or 32-bit bitmap whose pixels are blue, green, red bytes (and one unused), as it
// lies in memory, with the bytes a pixel takes; null for any other format.
const unsigned char* GdiDibBgrRow(const GdiBitmap* bitmap, int32_t y, int* pixelBytes);
// Converts count pixels of row y from column x on to 0x00RRGGBB.
void GdiDibReadRow(const GdiBitmap* bitmap, int32_t y, int32_t x, int32_t count, uint32_t* out);
// Stores count 0x00RRGGBB pixels into row y from column x on, in the bitmap's own format.
void GdiDibWriteRow(GdiBitmap* bitmap, int32_t y, int32_t x, int32_t count, const uint32_t* in);

// What StretchBlt shares with BitBlt and FillRect (gdi_blit.cpp).
inline int64_t BlitMax(int64_t a, int64_t b) { return a > b ? a : b; }
inline int64_t BlitMin(int64_t a, int64_t b) { return a < b ? a : b; }
// Where a DC draws: its pixels' size, or 0 when it has none (the screen).
int BlitTargetSize(const GdiDC* dc, int32_t* width, int32_t* height);
// Stores count 0x00RRGGBB pixels at x, y of the DC's surface or bitmap (already clipped).
void BlitStoreRow(GdiDC* dc, int32_t x, int32_t y, int32_t count, const uint32_t* pixels);
// Tells the window manager which part of a window's surface was drawn.
void BlitDrawn(const GdiDC* dc, int64_t left, int64_t top, int64_t right, int64_t bottom);
// The two DCs of a SRCCOPY blit: a memory DC as source; the destination any DC but that one.
int BlitPrepare(HDC destHandle, HDC sourceHandle, DWORD rop, GdiDC** dest, GdiDC** source);
// BitBlt's copy, clipped to both bitmaps.
BOOL BlitCopy(GdiDC* dest, int32_t x, int32_t y, int32_t width, int32_t height, const GdiDC* source,
              int32_t sourceX, int32_t sourceY);
