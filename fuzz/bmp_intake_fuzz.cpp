// Fuzz target: any bytes as a BMP file image into the layout reader, whose parts must lie inside
// them, and straight into the intake, with its length, both row orders in turn into the same
// record, which takes exactly what the layout reader passes, and the writer and back for each
// picture taken; then the same bytes as RLE8 and RLE4 runs into a small picture of exactly its own
// size.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "fuzz/fuzz_support.h"
#include "platform/testing/layer_testing.h"
#include "surface/bmp_intake.h"
#include "surface/bmp_layout.h"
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

// A layout without fault places every part it names inside the size bytes.
static BmpFault FuzzLayout(const uint8_t* data, size_t size) {
  BmpFileLayout layout;
  BmpFault fault = BmpReadLayout(data, size, &layout);
  if (fault != BMP_FAULT_NONE) return fault;
  FuzzCheck(layout.width > 0 && layout.rows > 0, "a layout without pixels");
  FuzzCheck(layout.sizeImage == layout.stride * static_cast<uint64_t>(layout.rows),
            "the DIB's size is not its rows");
  uint64_t pixelBytes = layout.coding == BMP_CODING_RLE ? 0 : layout.sizeImage;
  FuzzCheck(layout.pixelOffset + pixelBytes <= size, "the pixels lie past the end");
  if (layout.coding == BMP_CODING_BIT_FIELDS)
    FuzzCheck(layout.masksAt + uint64_t{12} <= size, "the masks lie past the end");
  return fault;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BmpFault fault = FuzzLayout(data, size);
  static ZBimage image;
  memset(&image, 0, sizeof image);
  int gdiBefore = PlatformLiveGdiObjects();
  // The second intake releases the image of the first.
  for (int flip = 0; flip <= 1; flip++) {
    int taken = ZBmake2(nullptr, &image, data, size, flip);
    FuzzCheck(taken == (image.bitCount != 0), "the result does not match the record");
    FuzzCheck(!taken || fault == BMP_FAULT_NONE, "the intake took what the layout refuses");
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
