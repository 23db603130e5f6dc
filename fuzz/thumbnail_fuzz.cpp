// Fuzz target: the thumbnail path on run-length coded pictures of extreme widths. The first six
// bytes choose the picture: a width of up to FUZZ_THUMBNAIL_PIXEL_BYTES of pixels in one row
// (millions of columns against a few rows), RLE4 or RLE8, one to four rows, and the thumbnail's
// size; the rest are the runs. The picture is taken in and shrunk as every thumbnailer shrinks it,
// which must succeed in memory of the output's size: libFuzzer's allocation limit (and the
// address-space limit of the replay) turns any allocation that grows with the width into a
// finding. Every thumbnail pixel lies within the colours of the table.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/testing/layer_testing.h"
#include "surface/bmp_format.h"
#include "surface/bmp_intake.h"
#include "surface/picture_shrink.h"

enum { FUZZ_THUMBNAIL_PIXEL_BYTES = 1 << 18, FUZZ_THUMBNAIL_CHOICE_BYTES = 6 };

static void PutLE32(std::vector<unsigned char>* bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; i++)
    (*bytes)[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

static unsigned char TableValue(uint32_t entry, int channel) {
  static const uint32_t steps[3] = {7, 13, 29};
  return static_cast<unsigned char>((entry * steps[channel] + 40) & 255);
}

// The BMP file image of the picture the choice bytes describe, the runs after its colour table.
static std::vector<unsigned char> FuzzPicture(const uint8_t* data, size_t size, int32_t* width,
                                              int32_t* height, int* bitCount, uint32_t* limit) {
  uint32_t chosen = static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16) |
                    static_cast<uint32_t>(data[3]) << 24;
  *bitCount = data[4] & 1 ? 4 : 8;
  *height = 1 + (data[4] >> 1) % 4;
  uint32_t widest = FUZZ_THUMBNAIL_PIXEL_BYTES * (8 / static_cast<uint32_t>(*bitCount)) /
                    static_cast<uint32_t>(*height);
  *width = static_cast<int32_t>(1 + chosen % widest);
  *limit = 1 + data[5];
  uint32_t colours = 1u << *bitCount, pixelOffset = 14 + 40 + colours * 4;
  size_t runs = size - FUZZ_THUMBNAIL_CHOICE_BYTES;
  std::vector<unsigned char> bmp(pixelOffset + runs);
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutLE32(&bmp, 2, static_cast<uint32_t>(bmp.size()));
  PutLE32(&bmp, 10, pixelOffset);
  PutLE32(&bmp, 14, 40);
  PutLE32(&bmp, 18, static_cast<uint32_t>(*width));
  PutLE32(&bmp, 22, static_cast<uint32_t>(*height));
  PutLE32(&bmp, 26, 1u | static_cast<uint32_t>(*bitCount) << 16);
  PutLE32(&bmp, 30, *bitCount == 4 ? BMP_RLE4 : BMP_RLE8);
  PutLE32(&bmp, 34, static_cast<uint32_t>(runs));
  PutLE32(&bmp, 46, colours);
  for (uint32_t i = 0; i < colours; i++) {
    for (int channel = 0; channel < 3; channel++)
      bmp[54 + i * 4 + static_cast<uint32_t>(channel)] = TableValue(i, channel);
  }
  if (runs > 0) memcpy(bmp.data() + pixelOffset, data + FUZZ_THUMBNAIL_CHOICE_BYTES, runs);
  return bmp;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < FUZZ_THUMBNAIL_CHOICE_BYTES) return 0;
  int32_t width, height;
  int bitCount;
  uint32_t limit;
  std::vector<unsigned char> bmp = FuzzPicture(data, size, &width, &height, &bitCount, &limit);
  static ZBimage image;
  memset(&image, 0, sizeof image);
  int gdiBefore = PlatformLiveGdiObjects();
  if (ZBmake2(nullptr, &image, bmp.data(), bmp.size(), 0)) {
    FuzzCheck(image.width == width && image.height == height,
              "the picture is not the one described");
    uint32_t outWidth, outHeight;
    BoxFitSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), limit, &outWidth,
               &outHeight);
    BoxScaler scaler;
    FuzzCheck(PictureShrink(image, outWidth, outHeight, &scaler), "no memory for the thumbnail");
    unsigned char low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (uint32_t i = 0; i < 1u << bitCount; i++) {
      // The table holds blue, green, red; the thumbnail's pixels the same order.
      for (int channel = 0; channel < 3; channel++) {
        unsigned char value = TableValue(i, channel);
        if (value < low[channel]) low[channel] = value;
        if (value > high[channel]) high[channel] = value;
      }
    }
    size_t values = static_cast<size_t>(outWidth) * outHeight * 3;
    for (size_t i = 0; i < values; i++) {
      FuzzCheck(scaler.pixels[i] >= low[i % 3] && scaler.pixels[i] <= high[i % 3],
                "a thumbnail pixel lies outside the picture's colours");
    }
    BoxScaleEnd(&scaler);
  }
  FuzzReleaseImage(&image, gdiBefore);
  FuzzDrainMessages();
  return 0;
}
