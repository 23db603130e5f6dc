// The software GDI's object registry, stock objects and device contexts: creating and releasing
// DCs, selecting objects into them, deleting objects.
#include <stdlib.h>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/layer_testing.h"
#include "platform/win32.h"

// Live objects hang on a circular list around this sentinel.
static GdiObject liveObjects = {&liveObjects, &liveObjects, 0, 0};
static int liveCount = 0;

static GdiBrush stockWhiteBrush = {{nullptr, nullptr, GDI_KIND_BRUSH, 1}, 0x00FFFFFF};
static GdiBrush stockBlackBrush = {{nullptr, nullptr, GDI_KIND_BRUSH, 1}, 0x00000000};
static GdiPalette stockDefaultPalette = {{nullptr, nullptr, GDI_KIND_PALETTE, 1}, 0, nullptr, 0};

// A new memory DC holds this 1x1 monochrome bitmap, as on Windows; its one pixel is black.
static unsigned char stockMonoBits[4];
static GdiBitmap stockMonoBitmap = {{nullptr, nullptr, GDI_KIND_BITMAP, 1},
                                    1,
                                    1,
                                    0,
                                    1,
                                    4,
                                    stockMonoBits,
                                    2,
                                    {{0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0x00}},
                                    {},
                                    nullptr};

struct GdiStockEntry {
  int index;
  GdiObject* object;
};

static const GdiStockEntry STOCK_OBJECTS[] = {
    {WHITE_BRUSH, &stockWhiteBrush.object},
    {BLACK_BRUSH, &stockBlackBrush.object},
    {DEFAULT_PALETTE, &stockDefaultPalette.object},
};

GdiObject* GdiFind(const void* handle, int kind) {
  if (handle == nullptr) return nullptr;
  if (handle == &stockMonoBitmap)
    return kind == GDI_KIND_BITMAP ? &stockMonoBitmap.object : nullptr;
  for (const GdiStockEntry& entry : STOCK_OBJECTS) {
    if (handle == entry.object) return entry.object->kind == kind ? entry.object : nullptr;
  }
  for (GdiObject* object = liveObjects.next; object != &liveObjects; object = object->next) {
    if (handle == object) return object->kind == kind ? object : nullptr;
  }
  return nullptr;
}

GdiDC* GdiFindDC(HDC dc) { return reinterpret_cast<GdiDC*>(GdiFind(dc, GDI_KIND_DC)); }

GdiBitmap* GdiFindBitmap(const void* handle) {
  return reinterpret_cast<GdiBitmap*>(GdiFind(handle, GDI_KIND_BITMAP));
}

GdiPalette* GdiFindPalette(const void* handle) {
  return reinterpret_cast<GdiPalette*>(GdiFind(handle, GDI_KIND_PALETTE));
}

GdiBrush* GdiFindBrush(const void* handle) {
  return reinterpret_cast<GdiBrush*>(GdiFind(handle, GDI_KIND_BRUSH));
}

void GdiLink(GdiObject* object, int kind) {
  object->kind = kind;
  object->stock = 0;
  object->prev = liveObjects.prev;
  object->next = &liveObjects;
  liveObjects.prev->next = object;
  liveObjects.prev = object;
  ++liveCount;
}

void GdiUnlink(GdiObject* object) {
  object->prev->next = object->next;
  object->next->prev = object->prev;
  object->next = nullptr;
  object->prev = nullptr;
  --liveCount;
}

int PlatformLiveGdiObjects(void) { return liveCount; }

GdiPalette* GdiSwapPalette(GdiDC* dc, GdiPalette* palette) {
  GdiPalette* previous = dc->palette;
  if (!previous->object.stock) --previous->selectCount;
  if (!palette->object.stock) ++palette->selectCount;
  dc->palette = palette;
  return previous;
}

static GdiDC* GdiNewDC(int memory, HWND hwnd, GdiSurface* surface) {
  GdiDC* dc = static_cast<GdiDC*>(malloc(sizeof(GdiDC)));
  if (dc == nullptr) return nullptr;
  dc->memory = memory;
  dc->hwnd = hwnd;
  dc->surface = surface;
  dc->bitmap = memory ? &stockMonoBitmap : nullptr;
  dc->palette = &stockDefaultPalette;
  dc->brush = &stockWhiteBrush;
  dc->stretchMode = BLACKONWHITE;
  dc->brushOrigin = {0, 0};
  GdiLink(&dc->object, GDI_KIND_DC);
  return dc;
}

// The bitmap and palette selected stay alive: deleting a DC never deletes what it holds.
static void GdiFreeDC(GdiDC* dc) {
  if (dc->bitmap != nullptr && !dc->bitmap->object.stock) dc->bitmap->selectedInto = nullptr;
  GdiSwapPalette(dc, &stockDefaultPalette);
  GdiUnlink(&dc->object);
  free(dc);
}

HDC GdiCreateSurfaceDC(HWND hwnd, GdiSurface* surface) {
  return reinterpret_cast<HDC>(GdiNewDC(0, hwnd, surface));
}

int GdiDeleteSurfaceDC(HWND hwnd, HDC handle) {
  GdiDC* dc = GdiFindDC(handle);
  if (dc == nullptr || dc->memory || dc->hwnd != hwnd) return 0;
  GdiFreeDC(dc);
  return 1;
}

HDC WINAPI CreateCompatibleDC(HDC handle) {
  if (handle != nullptr && GdiFindDC(handle) == nullptr) return nullptr;
  return reinterpret_cast<HDC>(GdiNewDC(1, nullptr, nullptr));
}

// Only memory DCs are deleted here; a window DC goes back through ReleaseDC.
BOOL WINAPI DeleteDC(HDC handle) {
  GdiDC* dc = GdiFindDC(handle);
  if (dc == nullptr || !dc->memory) return FALSE;
  GdiFreeDC(dc);
  return TRUE;
}

int WINAPI SetStretchBltMode(HDC handle, int mode) {
  GdiDC* dc = GdiFindDC(handle);
  if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int previous = dc->stretchMode;
  dc->stretchMode = mode;
  return previous;
}

int WINAPI GetStretchBltMode(HDC handle) {
  const GdiDC* dc = GdiFindDC(handle);
  return dc != nullptr ? dc->stretchMode : 0;
}

// Solid brushes have no pattern to align; the origin is kept for what asks for it.
BOOL WINAPI SetBrushOrgEx(HDC handle, int x, int y, POINT* previous) {
  GdiDC* dc = GdiFindDC(handle);
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->brushOrigin;
  dc->brushOrigin = {x, y};
  return TRUE;
}

// Drawing is never batched: every call has finished with the pixels when it returns.
BOOL WINAPI GdiFlush(void) { return TRUE; }

HGDIOBJ WINAPI GetStockObject(int index) {
  for (const GdiStockEntry& entry : STOCK_OBJECTS) {
    if (entry.index == index) return entry.object;
  }
  return nullptr;
}

// A bitmap goes into memory DCs only, and a DIB section into one DC at a time.
static HGDIOBJ GdiSelectBitmap(GdiDC* dc, GdiBitmap* bitmap) {
  if (!dc->memory) return nullptr;
  if (!bitmap->object.stock && bitmap->selectedInto != nullptr && bitmap->selectedInto != dc) {
    return nullptr;
  }
  GdiBitmap* previous = dc->bitmap;
  if (!previous->object.stock) previous->selectedInto = nullptr;
  if (!bitmap->object.stock) bitmap->selectedInto = dc;
  dc->bitmap = bitmap;
  return previous;
}

HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ object) {
  GdiDC* dc = GdiFindDC(handle);
  if (dc == nullptr) return nullptr;
  GdiBitmap* bitmap = GdiFindBitmap(object);
  if (bitmap != nullptr) return GdiSelectBitmap(dc, bitmap);
  GdiBrush* brush = GdiFindBrush(object);
  if (brush != nullptr) {
    GdiBrush* previous = dc->brush;
    dc->brush = brush;
    return previous;
  }
  if (GdiFindPalette(object) != nullptr) {
    return SelectPalette(handle, static_cast<HPALETTE>(object), FALSE);
  }
  return nullptr;
}

// Stock objects are never deleted; an object still selected into a DC is refused, as Windows
// refuses a selected bitmap, so no DC is left holding freed memory.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
  GdiBitmap* bitmap = GdiFindBitmap(object);
  if (bitmap != nullptr) {
    if (bitmap->object.stock) return TRUE;
    if (bitmap->selectedInto != nullptr) return FALSE;
    GdiUnlink(&bitmap->object);
    free(bitmap->bits);
    free(bitmap);
    return TRUE;
  }
  GdiPalette* palette = GdiFindPalette(object);
  if (palette != nullptr) {
    if (palette->object.stock) return TRUE;
    if (palette->selectCount > 0) return FALSE;
    GdiUnlink(&palette->object);
    free(palette->entries);
    free(palette);
    return TRUE;
  }
  return GdiFindBrush(object) != nullptr ? TRUE : FALSE;
}
