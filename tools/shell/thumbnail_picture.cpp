// Thumbnails for the shell: load, fit, shrink as egntool thumbnail does, and widen each pixel to
// four bytes.
#include "tools/shell/thumbnail_picture.h"

#include <string.h>

#include <new>

#include "base/report.h"
#include "egn/egn_load.h"
#include "surface/picture_rows.h"
#include "surface/picture_shrink.h"

// What the loader's messages call a picture that has no path of its own.
static const char STREAM_NAME[] = "the picture";

// Widens count 3-byte pixels to 4-byte ones with an opaque alpha.
static void ThumbnailWiden(const unsigned char* bgr, size_t count, unsigned char* bgra) {
  for (size_t i = 0; i < count; i++, bgr += 3, bgra += 4) {
    bgra[0] = bgr[0];
    bgra[1] = bgr[1];
    bgra[2] = bgr[2];
    bgra[3] = 255;
  }
}

// A picture that fits is taken whole, as egntool thumbnail writes it, a bounded run at a time.
static void ThumbnailCopy(const ZBimage& image, unsigned char* bgra) {
  uint32_t width = static_cast<uint32_t>(image.width), height = static_cast<uint32_t>(image.height);
  const uint32_t longest = SHRINK_RUN_PIXELS;
  unsigned char run[SHRINK_RUN_PIXELS * 3];
  for (uint32_t y = 0; y < height; y++) {
    for (uint32_t x = 0; x < width; x += longest) {
      uint32_t count = width - x < longest ? width - x : longest;
      PictureRunBgr(image, y, x, count, run);
      ThumbnailWiden(run, count, bgra);
      bgra += static_cast<size_t>(count) * 4;
    }
  }
}

// Fills thumbnail, whose size is set, with the picture's pixels. Returns 0 when the memory cannot
// be had.
static int ThumbnailFill(const ZBimage& image, ThumbnailPicture* thumbnail) {
  size_t count = static_cast<size_t>(thumbnail->width) * thumbnail->height;
  try {
    thumbnail->pixels.assign(count * 4, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (thumbnail->width == static_cast<uint32_t>(image.width) &&
      thumbnail->height == static_cast<uint32_t>(image.height)) {
    ThumbnailCopy(image, thumbnail->pixels.data());
    return 1;
  }
  BoxScaler scaler;
  if (!PictureShrink(image, thumbnail->width, thumbnail->height, &scaler)) return 0;
  ThumbnailWiden(scaler.pixels, count, thumbnail->pixels.data());
  BoxScaleEnd(&scaler);
  return 1;
}

int ThumbnailMake(const EGNsource* source, uint32_t limit, ThumbnailPicture* thumbnail) {
  ZBimage image;
  memset(&image, 0, sizeof image);
  int made = EGNloadSource(nullptr, &image, STREAM_NAME, source);
  if (made) {
    BoxFitSize(static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), limit,
               &thumbnail->width, &thumbnail->height);
    made = ThumbnailFill(image, thumbnail);
    if (!made) ShowError(nullptr, ERR_NOMEM, nullptr);
  }
  ZBfree(nullptr, &image);
  return made;
}
