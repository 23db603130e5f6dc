// Logical palettes. On the layer's 32-bit surfaces a palette changes no pixel value: 4- and
// 8-bit DIB sections are drawn through their own colour tables.
#include <stdlib.h>
#include <string.h>

#include "platform/gdi/gdi_objects.h"
#include "platform/win32.h"

// Keeps logical palettes as private copies of the caller's entries and tracks which one a DC uses.
// CreatePalette puts a palette on the live list, where SelectPalette must find it before
// GdiSwapPalette exchanges it for the DC's previous one. RealizePalette maps nothing and just
// reports the selected palette's entry count.
enum { LOGPALETTE_VERSION = 0x300 };

HPALETTE WINAPI CreatePalette(const LOGPALETTE* logPalette) {
  if (logPalette == nullptr || logPalette->palVersion != LOGPALETTE_VERSION ||
      logPalette->palNumEntries == 0) {
    return nullptr;
  }
  GdiPalette* palette = static_cast<GdiPalette*>(malloc(sizeof(GdiPalette)));
  if (palette == nullptr) return nullptr;
  size_t size = logPalette->palNumEntries * sizeof(PALETTEENTRY);
  palette->entries = static_cast<PALETTEENTRY*>(malloc(size));
  if (palette->entries == nullptr) {
    free(palette);
    return nullptr;
  }
  // Copied, so the caller may change or free logPalette afterwards.
  memcpy(palette->entries, logPalette->palPalEntry, size);
  palette->count = logPalette->palNumEntries;
  palette->selectCount = 0;
  GdiLink(&palette->object, GDI_KIND_PALETTE);
  return reinterpret_cast<HPALETTE>(palette);
}

HPALETTE WINAPI SelectPalette(HDC handle, HPALETTE paletteHandle, BOOL) {
  GdiDC* dc = GdiFindDC(handle);
  GdiPalette* palette = GdiFindPalette(paletteHandle);
  // Both handles are checked before the swap, so a failed call leaves the selection unchanged.
  if (dc == nullptr || palette == nullptr) return nullptr;
  return reinterpret_cast<HPALETTE>(GdiSwapPalette(dc, palette));
}

UINT WINAPI RealizePalette(HDC handle) {
  GdiDC* dc = GdiFindDC(handle);
  if (dc == nullptr) return GDI_ERROR;
  return dc->palette->count;
}
