// Fuzz target: any bytes as the stream Explorer hands the shell extension's thumbnail handler,
// read and shrink: the bounded loader reading from memory, the fit and the area average. The size
// asked for follows from the input's length, so that mutations try many.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "base/report.h"
#include "fuzz/fuzz_support.h"
#include "platform/testing/layer_testing.h"
#include "tools/shell/thumbnail_picture.h"

// Every refused file yields one report; a thumbnail never needs more than this many pixels.
static const uint32_t FUZZ_LARGEST_LIMIT = 300;

struct FuzzStream {
  const uint8_t* data;
  size_t left;
};

static int FuzzStreamRead(void* context, unsigned char* buffer, size_t length) {
  FuzzStream* stream = static_cast<FuzzStream*>(context);
  if (length > stream->left) return 0;
  memcpy(buffer, stream->data, length);
  stream->data += length;
  stream->left -= length;
  return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int recordOnly = (ReportSetRecordOnly(1), 1);
  (void)recordOnly;
  uint32_t limit = 1 + static_cast<uint32_t>(size % FUZZ_LARGEST_LIMIT);
  FuzzStream stream = {data, size};
  EGNsource source = {size, FuzzStreamRead, &stream};
  ThumbnailPicture thumbnail;
  int gdiBefore = PlatformLiveGdiObjects();
  ReportTake(nullptr, 0);
  int made = ThumbnailMake(&source, limit, &thumbnail);
  int reports = ReportTake(nullptr, 0);
  FuzzCheck(made ? reports == 0 : reports > 0,
            "a refusal without a report, or a report with a thumbnail");
  if (made) {
    FuzzCheck(thumbnail.width >= 1 && thumbnail.height >= 1 && thumbnail.width <= limit &&
                  thumbnail.height <= limit,
              "the thumbnail does not fit the size asked for");
    FuzzCheck(
        thumbnail.pixels.size() == static_cast<size_t>(thumbnail.width) * thumbnail.height * 4,
        "the pixels do not match the thumbnail's size");
    for (size_t i = 3; i < thumbnail.pixels.size(); i += 4) {
      FuzzCheck(thumbnail.pixels[i] == 255, "a thumbnail pixel is not opaque");
    }
  }
  FuzzCheck(PlatformLiveGdiObjects() == gdiBefore, "a GDI object outlived the thumbnail");
  return 0;
}
