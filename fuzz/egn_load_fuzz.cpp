// Fuzz target: any bytes as an EGN file, through the whole load (header, expansion, BMP intake with
// the project's GDI) and, when a picture results, the writer and back.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "egn/codec/egn_format.h"
#include "egn/egn_load.h"
#include "fuzz/fuzz_support.h"
#include "platform/testing/layer_testing.h"

// A stream byte yields at most 1025 output bytes (the longest match, 2050 bytes, takes two), so a
// larger size always runs out, on the path a smaller one that runs out takes; only the allocation
// differs, and under the sanitizer a large one costs far more than the load. Such inputs are
// skipped.
static const uint64_t FUZZ_MOST_BYTES_PER_STREAM_BYTE = 1025;

static uint32_t ClaimedSize(const uint8_t* data, size_t size) {
  unsigned char header[8] = {0};
  memcpy(header, data, size < sizeof header ? size : sizeof header);
  EGNheader parsed;
  return EGNreadHeader(header, size < sizeof header ? size : sizeof header, &parsed) ? parsed.size
                                                                                     : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ClaimedSize(data, size) > FUZZ_MOST_BYTES_PER_STREAM_BYTE * size) return 0;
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
