// Fuzz target: any bytes as a BMP file image straight into the intake, with its length, both row
// orders in turn into the same record, and the writer and back for each picture taken; then the
// same bytes as RLE8 and RLE4 runs into a small picture of exactly its own size.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "fuzz/fuzz_support.h"
#include "platform/testing/layer_testing.h"
#include "surface/bmp_intake.h"
#include "surface/bmp_rle.h"

// Decodes data as runs into a picture whose size its first two bytes choose, in a heap block of
// exactly the picture's size, so that the sanitizers see any write past it.
static void FuzzRleDirect(const uint8_t* data, size_t size, int bitCount) {
  if (size < 2) return;
  int32_t width = data[0] % 64 + 1;
  int32_t height = data[1] % 16 + 1;
  size_t stride = static_cast<size_t>(ZBstride(width, bitCount));
  size_t bytes = stride * static_cast<size_t>(height);
  unsigned char* bits = static_cast<unsigned char*>(calloc(bytes, 1));
  FuzzCheck(bits != nullptr, "no memory for the picture");
  BmpRleDecode(bits, stride, width, height, bitCount, data + 2, size - 2);
  free(bits);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ZBimage image;
  memset(&image, 0, sizeof image);
  int gdiBefore = PlatformLiveGdiObjects();
  // The second intake releases the image of the first.
  for (int flip = 0; flip <= 1; flip++) {
    int taken = ZBmake2(nullptr, &image, data, size, flip);
    FuzzCheck(taken == (image.bitCount != 0), "the result does not match the record");
    if (taken) {
      FuzzCheck(image.width > 0 && image.height > 0, "a picture without pixels was taken");
      FuzzCheckSaveRoundTrip(&image);
    }
  }
  FuzzReleaseImage(&image, gdiBefore);
  FuzzDrainMessages();
  FuzzRleDirect(data, size, 8);
  FuzzRleDirect(data, size, 4);
  return 0;
}
