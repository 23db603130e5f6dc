// Fuzz target: any bytes as a BMP file image straight into the intake, with its length, both row
// orders in turn into the same record, and the writer and back for each picture taken.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "fuzz/fuzz_support.h"
#include "platform/layer_testing.h"
#include "surface/bmp_intake.h"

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
  return 0;
}
