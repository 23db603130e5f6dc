// Drawing: FillRect, BitBlt and StretchBlt. Every source is read as 0x00RRGGBB rows and stored
// into the destination, a window surface or a memory DC's DIB section, clipped to both.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <pixman.h>

#include "platform/gdi_internal.h"
#include "platform/gdi_objects.h"
#include "platform/win32.h"

// Rows travel in chunks of this many pixels, so a 1:1 blit needs no allocation.
enum { BLIT_CHUNK = 256 };

// Where a DC draws: its pixels' size, or 0 when it has none (the screen).
static int BlitTargetSize(const GdiDC* dc, int32_t* width, int32_t* height) {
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

static void BlitStoreRow(GdiDC* dc, int32_t x, int32_t y, int32_t count, const uint32_t* pixels) {
  if (dc->memory) {
    GdiDibWriteRow(dc->bitmap, y, x, count, pixels);
    return;
  }
  const GdiSurface* surface = dc->surface;
  size_t offset =
      static_cast<size_t>(y) * static_cast<size_t>(surface->width) + static_cast<size_t>(x);
  memcpy(surface->pixels + offset, pixels, static_cast<size_t>(count) * sizeof(uint32_t));
}

// Tells the window manager which part of a window's surface was drawn.
static void BlitDrawn(const GdiDC* dc, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (dc->memory || dc->hwnd == nullptr) return;
  RECT rect = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
               static_cast<LONG>(bottom)};
  WmSurfaceChanged(dc->hwnd, &rect);
}

static int64_t BlitMax(int64_t a, int64_t b) { return a > b ? a : b; }
static int64_t BlitMin(int64_t a, int64_t b) { return a < b ? a : b; }

static int64_t BlitCeilDiv(int64_t numerator, int64_t denominator) {
  return numerator >= 0 ? (numerator + denominator - 1) / denominator : -(-numerator / denominator);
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
  uint32_t pixel = (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  uint32_t chunk[BLIT_CHUNK];
  for (int i = 0; i < BLIT_CHUNK; ++i) chunk[i] = pixel;
  for (int64_t y = top; y < bottom; ++y) {
    for (int64_t x = left; x < right; x += BLIT_CHUNK) {
      int64_t count = BlitMin(BLIT_CHUNK, right - x);
      BlitStoreRow(dc, static_cast<int32_t>(x), static_cast<int32_t>(y),
                   static_cast<int32_t>(count), chunk);
    }
  }
  BlitDrawn(dc, left, top, right, bottom);
  return 1;
}

// The two DCs of a SRCCOPY blit: a memory DC as source; the destination any DC but that one.
static int BlitPrepare(HDC destHandle, HDC sourceHandle, DWORD rop, GdiDC** dest, GdiDC** source) {
  *dest = GdiFindDC(destHandle);
  *source = GdiFindDC(sourceHandle);
  if (rop != SRCCOPY || *dest == nullptr || *source == nullptr || !(*source)->memory) return 0;
  // Copying a bitmap onto itself would read rows already overwritten.
  if ((*dest)->memory && (*dest)->bitmap == (*source)->bitmap) return 0;
  return 1;
}

static BOOL BlitCopy(GdiDC* dest, int32_t x, int32_t y, int32_t width, int32_t height,
                     const GdiDC* source, int32_t sourceX, int32_t sourceY) {
  int32_t destWidth = 0;
  int32_t destHeight = 0;
  if (!BlitTargetSize(dest, &destWidth, &destHeight)) return TRUE;
  const GdiBitmap* bitmap = source->bitmap;
  int64_t dx = static_cast<int64_t>(x) - sourceX;
  int64_t dy = static_cast<int64_t>(y) - sourceY;
  int64_t left = BlitMax(BlitMax(x, 0), dx);
  int64_t top = BlitMax(BlitMax(y, 0), dy);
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
  if (width < 0 || height < 0) return FALSE;
  return BlitCopy(dest, x, y, width, height, source, sourceX, sourceY);
}

// pixman works in 16.16 fixed point: coordinates and sizes beyond this are not scaled.
static const int64_t STRETCH_MAX_COORD = 32767;

// One axis of a stretch: destination span [dest, dest + destSize) shows source span
// [source, source + sourceSize); of it, [clipFirst, clipLast) of the source exists and
// [drawFirst, drawLast) of the destination is drawn.
struct StretchAxis {
  int64_t dest, destSize, source, sourceSize;
  int64_t clipFirst, clipLast, drawFirst, drawLast;
};

static int StretchClip(StretchAxis* axis, int64_t sourceLimit, int64_t destLimit) {
  axis->clipFirst = BlitMax(axis->source, 0);
  axis->clipLast = BlitMin(axis->source + axis->sourceSize, sourceLimit);
  if (axis->clipFirst >= axis->clipLast) return 0;
  // The destination pixels whose centres, dest + i + 1/2, map into the source that exists.
  int64_t twice = 2 * axis->sourceSize;
  int64_t first =
      axis->dest +
      BlitCeilDiv(2 * (axis->clipFirst - axis->source) * axis->destSize - axis->sourceSize, twice);
  int64_t last =
      axis->dest +
      BlitCeilDiv(2 * (axis->clipLast - axis->source) * axis->destSize - axis->sourceSize, twice);
  axis->drawFirst = BlitMax(BlitMax(first, axis->dest), 0);
  axis->drawLast = BlitMin(BlitMin(last, axis->dest + axis->destSize), destLimit);
  return axis->drawFirst < axis->drawLast;
}

// Enlarging: a linear reconstruction sampled at each pixel centre. Shrinking: each destination
// pixel averages the source area it covers (box reconstruction and box sampling), so a
// downscaled picture does not alias.
static int StretchSetFilter(pixman_image_t* image, const StretchAxis* across,
                            const StretchAxis* down) {
  if (across->destSize >= across->sourceSize && down->destSize >= down->sourceSize) {
    return pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  double scaleX = static_cast<double>(across->sourceSize) / static_cast<double>(across->destSize);
  double scaleY = static_cast<double>(down->sourceSize) / static_cast<double>(down->destSize);
  pixman_kernel_t reconstructX = scaleX > 1.0 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_LINEAR;
  pixman_kernel_t sampleX = scaleX > 1.0 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE;
  pixman_kernel_t reconstructY = scaleY > 1.0 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_LINEAR;
  pixman_kernel_t sampleY = scaleY > 1.0 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE;
  int count = 0;
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &count, pixman_double_to_fixed(scaleX > 1.0 ? scaleX : 1.0),
      pixman_double_to_fixed(scaleY > 1.0 ? scaleY : 1.0), reconstructX, reconstructY, sampleX,
      sampleY, 4, 4);
  if (params == nullptr) return 0;
  int set = pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
  free(params);
  return set;
}

static int StretchSizesValid(const StretchAxis* axis) {
  return axis->destSize <= STRETCH_MAX_COORD && axis->sourceSize <= STRETCH_MAX_COORD &&
         axis->dest >= -STRETCH_MAX_COORD && axis->dest <= STRETCH_MAX_COORD &&
         axis->source >= -STRETCH_MAX_COORD && axis->source <= STRETCH_MAX_COORD;
}

// The source area that exists is converted once into an x8r8g8b8 image; pixman composites it,
// transformed, into an image of the drawn destination area, whose rows are then stored.
static BOOL StretchScale(GdiDC* dest, StretchAxis* across, StretchAxis* down,
                         const GdiBitmap* bitmap, int32_t destWidth, int32_t destHeight) {
  if (!StretchSizesValid(across) || !StretchSizesValid(down)) return FALSE;
  if (!StretchClip(across, bitmap->width, destWidth) ||
      !StretchClip(down, bitmap->height, destHeight)) {
    return TRUE;
  }
  int32_t sourceWidth = static_cast<int32_t>(across->clipLast - across->clipFirst);
  int32_t sourceHeight = static_cast<int32_t>(down->clipLast - down->clipFirst);
  int32_t drawWidth = static_cast<int32_t>(across->drawLast - across->drawFirst);
  int32_t drawHeight = static_cast<int32_t>(down->drawLast - down->drawFirst);
  size_t sourceBytes = static_cast<size_t>(sourceWidth) * static_cast<size_t>(sourceHeight) * 4;
  size_t drawBytes = static_cast<size_t>(drawWidth) * static_cast<size_t>(drawHeight) * 4;

  BOOL result = FALSE;
  pixman_image_t* sourceImage = nullptr;
  pixman_image_t* drawImage = nullptr;
  uint32_t* sourcePixels = static_cast<uint32_t*>(malloc(sourceBytes));
  uint32_t* drawPixels = static_cast<uint32_t*>(malloc(drawBytes));
  if (sourcePixels == nullptr || drawPixels == nullptr) goto done;
  for (int32_t row = 0; row < sourceHeight; ++row) {
    GdiDibReadRow(bitmap, static_cast<int32_t>(down->clipFirst) + row,
                  static_cast<int32_t>(across->clipFirst), sourceWidth,
                  sourcePixels + static_cast<size_t>(row) * static_cast<size_t>(sourceWidth));
  }
  sourceImage = pixman_image_create_bits(PIXMAN_x8r8g8b8, sourceWidth, sourceHeight, sourcePixels,
                                         sourceWidth * 4);
  drawImage =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, drawWidth, drawHeight, drawPixels, drawWidth * 4);
  if (sourceImage == nullptr || drawImage == nullptr) goto done;
  {
    // Destination pixel centres, counted from the destination origin, map linearly onto the
    // source span; the converted image begins at the first source pixel that exists.
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform,
                                pixman_double_to_fixed(static_cast<double>(across->sourceSize) /
                                                       static_cast<double>(across->destSize)),
                                pixman_double_to_fixed(static_cast<double>(down->sourceSize) /
                                                       static_cast<double>(down->destSize)));
    transform.matrix[0][2] = pixman_int_to_fixed(across->source - across->clipFirst);
    transform.matrix[1][2] = pixman_int_to_fixed(down->source - down->clipFirst);
    if (!pixman_image_set_transform(sourceImage, &transform) ||
        !StretchSetFilter(sourceImage, across, down)) {
      goto done;
    }
  }
  // The edge pixels stand in for what lies beyond them, so the borders do not darken.
  pixman_image_set_repeat(sourceImage, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, sourceImage, nullptr, drawImage,
                           static_cast<int32_t>(across->drawFirst - across->dest),
                           static_cast<int32_t>(down->drawFirst - down->dest), 0, 0, 0, 0,
                           drawWidth, drawHeight);
  // pixman fills the unused byte of x8r8g8b8; surfaces hold it 0.
  for (size_t i = 0; i < drawBytes / 4; ++i) drawPixels[i] &= 0x00FFFFFF;
  for (int32_t row = 0; row < drawHeight; ++row) {
    BlitStoreRow(dest, static_cast<int32_t>(across->drawFirst),
                 static_cast<int32_t>(down->drawFirst) + row, drawWidth,
                 drawPixels + static_cast<size_t>(row) * static_cast<size_t>(drawWidth));
  }
  BlitDrawn(dest, across->drawFirst, down->drawFirst, across->drawLast, down->drawLast);
  result = TRUE;
done:
  if (drawImage != nullptr) pixman_image_unref(drawImage);
  if (sourceImage != nullptr) pixman_image_unref(sourceImage);
  free(drawPixels);
  free(sourcePixels);
  return result;
}

BOOL WINAPI StretchBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle,
                       int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  GdiDC* dest = nullptr;
  GdiDC* source = nullptr;
  if (!BlitPrepare(destHandle, sourceHandle, rop, &dest, &source)) return FALSE;
  if (width < 0 || height < 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  if (width == 0 || height == 0) return TRUE;
  if (width == sourceWidth && height == sourceHeight) {
    return BlitCopy(dest, x, y, width, height, source, sourceX, sourceY);
  }
  int32_t destWidth = 0;
  int32_t destHeight = 0;
  if (!BlitTargetSize(dest, &destWidth, &destHeight)) return TRUE;
  StretchAxis across = {x, width, sourceX, sourceWidth, 0, 0, 0, 0};
  StretchAxis down = {y, height, sourceY, sourceHeight, 0, 0, 0, 0};
  return StretchScale(dest, &across, &down, source->bitmap, destWidth, destHeight);
}
