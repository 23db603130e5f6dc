// Fuzz target: any bytes as an EGN file given to the gdk-pixbuf loader as gdk-pixbuf gives it, in
// pieces of a size taken from the input, then as one piece, then asked for a thumbnail. Each way
// it must come to the system loader's outcome on the same bytes read from disk, an RGB pixbuf of
// the size asked for or a refusal with a text, and leave nothing allocated.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "egn/egn_load.h"
#include "fuzz/fuzz_support.h"
#include "platform/testing/layer_testing.h"
#include "surface/box_scale.h"
#include "tools/pixbuf/pixbuf_egn.h"

// What a load asks for in the size callback, as gdk-pixbuf's callers ask.
enum FuzzAsk { ASK_WHOLE, ASK_THUMBNAIL, ASK_SIZE_ONLY };

struct FuzzPixbuf {
  FuzzAsk ask;
  int announcedWidth, announcedHeight;  // the size the loader announced
  int prepared;
  int width, height;  // the pixbuf's
};

// Pictures of more pixels than this are asked only for their size: a few bytes of runs make
// pictures of gigapixels, too slow to shrink on every run (the thumbnail target shrinks them).
static const uint64_t FUZZ_LARGEST_HANDED_PIXELS = 1u << 20;
// The side of the thumbnails asked for, as a file manager asks.
static const uint32_t FUZZ_THUMBNAIL_SIDE = 64;

static void FuzzAskSize(int* width, int* height, gpointer data) {
  FuzzPixbuf* seen = static_cast<FuzzPixbuf*>(data);
  seen->announcedWidth = *width;
  seen->announcedHeight = *height;
  if (seen->ask == ASK_SIZE_ONLY) *width = *height = 0;
  if (seen->ask != ASK_THUMBNAIL) return;
  uint32_t fitWidth, fitHeight;
  BoxFitSize(static_cast<uint32_t>(*width), static_cast<uint32_t>(*height), FUZZ_THUMBNAIL_SIDE,
             &fitWidth, &fitHeight);
  *width = static_cast<int>(fitWidth);
  *height = static_cast<int>(fitHeight);
}

static void FuzzPrepared(GdkPixbuf* pixbuf, GdkPixbufAnimation*, gpointer data) {
  FuzzPixbuf* seen = static_cast<FuzzPixbuf*>(data);
  FuzzCheck(!gdk_pixbuf_get_has_alpha(pixbuf) && gdk_pixbuf_get_n_channels(pixbuf) == 3,
            "the pixbuf is not RGB");
  seen->prepared++;
  seen->width = gdk_pixbuf_get_width(pixbuf);
  seen->height = gdk_pixbuf_get_height(pixbuf);
}

// Feeds the bytes in pieces of the size given, asking as seen->ask says. Returns the pixbuf's
// outcome: 1 loaded, 0 refused.
static int FuzzInPieces(const uint8_t* data, size_t size, size_t piece, FuzzPixbuf* seen) {
  PixbufEgnLoad load;
  PixbufEgnBegin(&load, FuzzAskSize, FuzzPrepared, nullptr, seen);
  GError* error = nullptr;
  int fed = 1;
  for (size_t at = 0; fed && at < size; at += piece) {
    fed = PixbufEgnFeed(&load, data + at, size - at < piece ? size - at : piece, &error);
  }
  int loaded = PixbufEgnFinish(&load, fed ? &error : nullptr) && fed;
  FuzzCheck(loaded == (error == nullptr), "a refusal without its text, or a text on success");
  FuzzCheck(error == nullptr || error->message[0] != '\0', "a refusal with an empty text");
  g_clear_error(&error);
  FuzzCheck(seen->prepared == (loaded && seen->ask != ASK_SIZE_ONLY),
            "the pixbuf was not handed on exactly once");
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
  struct Load {
    FuzzAsk ask;
    size_t piece;
  };
  const Load small[] = {{ASK_WHOLE, piece}, {ASK_WHOLE, size + 1}, {ASK_THUMBNAIL, piece}};
  const Load large[] = {{ASK_SIZE_ONLY, piece}};
  uint64_t pixels = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
  int handed = !expected || pixels <= FUZZ_LARGEST_HANDED_PIXELS;
  const Load* loads = handed ? small : large;
  size_t count = handed ? sizeof small / sizeof small[0] : sizeof large / sizeof large[0];
  for (size_t i = 0; i < count; i++) {
    const Load& load = loads[i];
    FuzzPixbuf seen = {load.ask, 0, 0, 0, 0, 0};
    FuzzCheck(FuzzInPieces(data, size, load.piece, &seen) == expected,
              "the pixbuf loader's outcome differs from the system loader's");
    if (!expected) continue;
    FuzzCheck(seen.announcedWidth == image.width && seen.announcedHeight == image.height,
              "the size announced differs from the picture's");
    int width = image.width, height = image.height;
    if (load.ask == ASK_THUMBNAIL) FuzzAskSize(&width, &height, &seen);
    FuzzCheck(load.ask == ASK_SIZE_ONLY || (seen.width == width && seen.height == height),
              "the pixbuf's size differs from the size asked for");
  }
  FuzzReleaseImage(&image, gdiBefore);
  FuzzDrainMessages();
  return 0;
}
