// Drawing: FillRect and BitBlt, and what StretchBlt shares with them. Every source is read as
// 0x00RRGGBB rows and stored into the destination, a window surface or a memory DC's DIB section,
// clipped to both.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win32.h"

// Rows travel in chunks of this many pixels, so a 1:1 blit needs no allocation.
enum { BLIT_CHUNK = 256 };

// Gives the bounds that callers clip to. A memory DC takes them from its selected bitmap. A window
// surface with no pixels or an empty size gives 0, which FillRect and BlitCopy treat as success
// with nothing drawn.
int BlitTargetSize(const GdiDC* dc, int32_t* width, int32_t* height) {
  if (dc->memory) {
    *width = dc->bitmap->width;
    *height = dc->bitmap->height;
    return 1;
  }
  const GdiSurface* surface = dc->surface;
  if (surface == nullptr || surface->pixels == nullptr || surface->width <= 0 ||
      surface->height <= 0) {
    return 0;
  }
  *width = surface->width;
  *height = surface->height;
  return 1;
}

// Does no clipping: x, y and count must already lie inside the size BlitTargetSize gave, or the
// copy runs outside the pixels.
void BlitStoreRow(GdiDC* dc, int32_t x, int32_t y, int32_t count, const uint32_t* pixels) {
  if (dc->memory) {
    GdiDibWriteRow(dc->bitmap, y, x, count, pixels);
    return;
  }
  const GdiSurface* surface = dc->surface;
  // Surface rows are packed with no padding, so a row starts at y * width pixels. The product is
  // taken in size_t so that it does not overflow 32 bits.
  size_t offset =
      static_cast<size_t>(y) * static_cast<size_t>(surface->width) + static_cast<size_t>(x);
  memcpy(surface->pixels + offset, pixels, static_cast<size_t>(count) * sizeof(uint32_t));
}

void BlitDrawn(const GdiDC* dc, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  // A memory DC is created with a null surface, so it has to be ruled out before the surface is
  // read.
  if (dc->memory || dc->hwnd == nullptr || dc->surface->drawn == nullptr) return;
  RECT rect = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
               static_cast<LONG>(bottom)};
  dc->surface->drawn(dc->hwnd, &rect);
}

int WINAPI FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  GdiDC* dc = GdiFindDC(handle);
  const GdiBrush* brush = GdiFindBrush(brushHandle);
  if (dc == nullptr || brush == nullptr || rect == nullptr) return 0;
  int32_t width = 0;
  int32_t height = 0;
  if (!BlitTargetSize(dc, &width, &height)) return 1;
  int64_t left = BlitMax(rect->left, 0);
  int64_t top = BlitMax(rect->top, 0);
  int64_t right = BlitMin(rect->right, width);
  int64_t bottom = BlitMin(rect->bottom, height);
  if (left >= right || top >= bottom) return 1;

  // A COLORREF is 0x00BBGGRR.
  COLORREF colour = brush->colour;
  // Swaps red and blue: the colour 0x00112233 becomes the pixel 0x00332211.
  uint32_t pixel = (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  uint32_t chunk[BLIT_CHUNK];
  for (int i = 0; i < BLIT_CHUNK; ++i) chunk[i] = pixel;
  for (int64_t y = top; y < bottom; ++y) {
    for (int64_t x = left; x < right; x += BLIT_CHUNK) {
      // The last chunk of a row may be short: 600 pixels go as 256, 256 and 88.
      int64_t count = BlitMin(BLIT_CHUNK, right - x);
      BlitStoreRow(dc, static_cast<int32_t>(x), static_cast<int32_t>(y),
                   static_cast<int32_t>(count), chunk);
    }
  }
  BlitDrawn(dc, left, top, right, bottom);
  return 1;
}

int BlitPrepare(HDC destHandle, HDC sourceHandle, DWORD rop, GdiDC** dest, GdiDC** source) {
  *dest = GdiFindDC(destHandle);
  *source = GdiFindDC(sourceHandle);
  if (rop != SRCCOPY || *dest == nullptr || *source == nullptr || !(*source)->memory) return 0;
  // Copying a bitmap onto itself would read rows already overwritten.
  if ((*dest)->memory && (*dest)->bitmap == (*source)->bitmap) return 0;
  return 1;
}

BOOL BlitCopy(GdiDC* dest, int32_t x, int32_t y, int32_t width, int32_t height, const GdiDC* source,
              int32_t sourceX, int32_t sourceY) {
  int32_t destWidth = 0;
  int32_t destHeight = 0;
  if (!BlitTargetSize(dest, &destWidth, &destHeight)) return TRUE;
  const GdiBitmap* bitmap = source->bitmap;
  // dx and dy turn source coordinates into destination ones, in 64 bits so that extreme arguments
  // cannot overflow. With x 10 and sourceX 4, dx is 6, so source column 0 falls on destination
  // column 6.
  int64_t dx = static_cast<int64_t>(x) - sourceX;
  int64_t dy = static_cast<int64_t>(y) - sourceY;
  int64_t left = BlitMax(BlitMax(x, 0), dx);
  int64_t top = BlitMax(BlitMax(y, 0), dy);
  // The right edge is the nearest of the request, the target and the source bitmap. With x 10,
  // width 100, a target 80 wide, dx 6 and a bitmap 50 wide, it is min(110, 80, 56) = 56, so source
  // columns 4 to 49 are copied.
  int64_t right = BlitMin(BlitMin(static_cast<int64_t>(x) + width, destWidth), dx + bitmap->width);
  int64_t bottom =
      BlitMin(BlitMin(static_cast<int64_t>(y) + height, destHeight), dy + bitmap->height);
  if (left >= right || top >= bottom) return TRUE;

  uint32_t chunk[BLIT_CHUNK];
  for (int64_t row = top; row < bottom; ++row) {
    for (int64_t column = left; column < right; column += BLIT_CHUNK) {
      int32_t count = static_cast<int32_t>(BlitMin(BLIT_CHUNK, right - column));
      GdiDibReadRow(bitmap, static_cast<int32_t>(row - dy), static_cast<int32_t>(column - dx),
                    count, chunk);
      BlitStoreRow(dest, static_cast<int32_t>(column), static_cast<int32_t>(row), count, chunk);
    }
  }
  BlitDrawn(dest, left, top, right, bottom);
  return TRUE;
}

BOOL WINAPI BitBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle,
                   int sourceX, int sourceY, DWORD rop) {
  GdiDC* dest = nullptr;
  GdiDC* source = nullptr;
  if (!BlitPrepare(destHandle, sourceHandle, rop, &dest, &source)) return FALSE;
  // BlitCopy would find a negative extent empty and return TRUE, so it is refused here. A zero
  // extent passes and draws nothing.
  if (width < 0 || height < 0) return FALSE;
  return BlitCopy(dest, x, y, width, height, source, sourceX, sourceY);
}
