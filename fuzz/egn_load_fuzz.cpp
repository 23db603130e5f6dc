// Fuzz target: any bytes as an EGN file, through the whole load (header, expansion, BMP intake with
// the project's GDI) and, when a picture results, the writer and back.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "egn/egn_load.h"
#include "fuzz/fuzz_support.h"
#include "platform/testing/layer_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FuzzClaimsTooMuch(data, size)) return 0;
  static const std::string path = FuzzScratchPath("input.egn");
  FuzzWriteFile(path, data, size);
  static ZBimage image;
  memset(&image, 0, sizeof image);
  int gdiBefore = PlatformLiveGdiObjects();
  int loaded = EGNload(nullptr, &image, path.c_str(), 1);
  FuzzCheck(loaded == (image.bitCount != 0), "the result does not match the record");
  if (loaded) {
    FuzzCheck(strcmp(image.sourcePath, path.c_str()) == 0, "the source path is not recorded");
    FuzzCheckSaveRoundTrip(&image);
  }
  FuzzReleaseImage(&image, gdiBefore);
  FuzzDrainMessages();
  return 0;
}
