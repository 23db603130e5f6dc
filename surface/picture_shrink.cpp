// Feeding the picture's colours to the box scaler a bounded run at a time.
#include "surface/picture_shrink.h"

#include "surface/picture_rows.h"

// Reads the picture top row first, left to right, the order in which the scaler counts pixels to
// find each one's place.
int PictureShrink(const ZBimage& image, uint32_t outWidth, uint32_t outHeight, BoxScaler* scaler) {
  uint32_t width = static_cast<uint32_t>(image.width), height = static_cast<uint32_t>(image.height);
  if (!BoxScaleBegin(scaler, width, height, outWidth, outHeight)) return 0;
  const uint32_t longest = SHRINK_RUN_PIXELS;
  unsigned char run[SHRINK_RUN_PIXELS * 3];
  for (uint32_t y = 0; y < height; y++) {
    for (uint32_t x = 0; x < width; x += longest) {
      // A 5000-pixel row goes as 4096 and then 904, since a run must stay within its row.
      uint32_t count = width - x < longest ? width - x : longest;
      PictureRunBgr(image, y, x, count, run);
      BoxScaleAddPixels(scaler, run, count);
    }
  }
  // The last output row is still only sums until this call averages it.
  BoxScaleFinish(scaler);
  return 1;
}
