// Fuzz target: any bytes as an EGN file given to the gdk-pixbuf loader as gdk-pixbuf gives it, in
// pieces of a size taken from the input, then as one piece. Either way it must come to the
// system loader's outcome on the same bytes read from disk, an RGB pixbuf of the picture's size or
// a refusal with a text, and leave nothing allocated.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "egn/egn_load.h"
#include "fuzz/fuzz_support.h"
#include "platform/testing/layer_testing.h"
#include "tools/pixbuf/pixbuf_egn.h"

struct FuzzPixbuf {
  int prepared;
  int width, height;
};

static void FuzzPrepared(GdkPixbuf* pixbuf, GdkPixbufAnimation*, gpointer data) {
  FuzzPixbuf* seen = static_cast<FuzzPixbuf*>(data);
  FuzzCheck(!gdk_pixbuf_get_has_alpha(pixbuf) && gdk_pixbuf_get_n_channels(pixbuf) == 3,
            "the pixbuf is not RGB");
  seen->prepared++;
  seen->width = gdk_pixbuf_get_width(pixbuf);
  seen->height = gdk_pixbuf_get_height(pixbuf);
}

// Returns the pixbuf's outcome: 1 loaded, 0 refused.
static int FuzzInPieces(const uint8_t* data, size_t size, size_t piece, FuzzPixbuf* seen) {
  PixbufEgnLoad load;
  PixbufEgnBegin(&load, nullptr, FuzzPrepared, nullptr, seen);
  GError* error = nullptr;
  int fed = 1;
  for (size_t at = 0; fed && at < size; at += piece) {
    fed = PixbufEgnFeed(&load, data + at, size - at < piece ? size - at : piece, &error);
  }
  int loaded = PixbufEgnFinish(&load, fed ? &error : nullptr) && fed;
  FuzzCheck(loaded == (error == nullptr), "a refusal without its text, or a text on success");
  FuzzCheck(error == nullptr || error->message[0] != '\0', "a refusal with an empty text");
  g_clear_error(&error);
  FuzzCheck(loaded == (seen->prepared == 1), "the pixbuf was not handed on exactly once");
  return loaded;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FuzzClaimsTooMuch(data, size)) return 0;
  static const std::string path = FuzzScratchPath("input.egn");
  FuzzWriteFile(path, data, size);
  static ZBimage image;
  memset(&image, 0, sizeof image);
  int gdiBefore = PlatformLiveGdiObjects();
  int expected = EGNload(nullptr, &image, path.c_str(), 1);
  size_t piece = 1 + size % 61;
  for (size_t pieceSize : {piece, size + 1}) {
    FuzzPixbuf seen = {0, 0, 0};
    FuzzCheck(FuzzInPieces(data, size, pieceSize, &seen) == expected,
              "the pixbuf loader's outcome differs from the system loader's");
    FuzzCheck(!expected || (seen.width == image.width && seen.height == image.height),
              "the pixbuf's size differs from the picture's");
  }
  FuzzReleaseImage(&image, gdiBefore);
  FuzzDrainMessages();
  return 0;
}
