// The image record's GDI operations: releasing its objects and building its palette.
#include "surface/zbimage.h"

#include <stdlib.h>
#include <string.h>

int ZBfree(HWND, ZBimage* image) {
  if (image->bitCount == 0) return 1;
  if (image->palette != nullptr) {
    DeleteObject(image->palette);
    image->palette = nullptr;
  }
  if (image->oldBitmap != nullptr) {
    // Selecting the old bitmap back hands out the DIB section, which can then be deleted.
    DeleteObject(SelectObject(image->memDC, image->oldBitmap));
    image->dibSection = nullptr;
    image->oldBitmap = nullptr;
  }
  if (image->memDC != nullptr) {
    DeleteDC(image->memDC);
    image->memDC = nullptr;
  }
  return 1;
}

HPALETTE ZBpalette(ZBimage* image) {
  if (image->bitCount != 4 && image->bitCount != 8) return nullptr;
  int entryCount = 1 << image->bitCount;
  PALETTEENTRY entries[COLOUR_TABLE_SIZE];
  for (int i = 0; i < entryCount; i++) {
    RGBQUAD* colour = &image->colors[i];
    entries[i].peRed = colour->rgbRed;
    entries[i].peGreen = colour->rgbGreen;
    entries[i].peBlue = colour->rgbBlue;
    entries[i].peFlags = PC_RESERVED;
    colour->rgbReserved = PC_RESERVED;
  }
  if (image->memDC != nullptr) SetDIBColorTable(image->memDC, 0, COLOUR_TABLE_SIZE, image->colors);
  if (image->palette != nullptr) {
    DeleteObject(image->palette);
    image->palette = nullptr;
  }
  // Without memory for the palette, painting goes on without one, as when CreatePalette fails.
  size_t entriesSize = static_cast<size_t>(entryCount) * sizeof(PALETTEENTRY);
  LOGPALETTE* logPalette =
      static_cast<LOGPALETTE*>(malloc(offsetof(LOGPALETTE, palPalEntry) + entriesSize));
  if (logPalette != nullptr) {
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = static_cast<WORD>(entryCount);
    memcpy(logPalette->palPalEntry, entries, entriesSize);
    image->palette = CreatePalette(logPalette);
    free(logPalette);
  }
  return image->palette;
}
