// An EGN file fed in pieces, loaded whole by the system's loader once all has come, and handed to
// gdk-pixbuf as RGB rows.
#include "tools/pixbuf/pixbuf_egn.h"

#include <stdlib.h>
#include <string.h>

#include "base/report.h"
#include "egn/codec/egn_format.h"
#include "egn/egn_check.h"
#include "egn/egn_load.h"
#include "egn/egn_read.h"
#include "surface/picture_rows.h"
#include "surface/picture_shrink.h"
#include "tools/egntool/picture_load.h"

const char PIXBUF_EGN_FILE_NAME[] = "The file";

// The first room taken for the bytes; it doubles as they come, up to the largest length.
static const size_t PIXBUF_FIRST_CAPACITY = 64 << 10;

void PixbufEgnBegin(PixbufEgnLoad* load, GdkPixbufModuleSizeFunc sizeFunc,
                    GdkPixbufModulePreparedFunc preparedFunc,
                    GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData) {
  memset(load, 0, sizeof *load);
  load->sizeFunc = sizeFunc;
  load->preparedFunc = preparedFunc;
  load->updatedFunc = updatedFunc;
  load->userData = userData;
  load->largestLength = EGN_LONG_HEADER_SIZE;
}

void PixbufEgnDrop(PixbufEgnLoad* load) {
  free(load->bytes);
  load->bytes = nullptr;
  load->length = load->capacity = 0;
}

// The reporter's texts since PictureBeginWork as the error; 0.
static int PixbufEgnRefuse(GError** error, GdkPixbufError code) {
  std::string text = PictureTakeMessages();
  // The texts are UTF-8; the system's reason after them may not be.
  gchar* valid = g_utf8_make_valid(text.c_str(), -1);
  g_set_error_literal(error, GDK_PIXBUF_ERROR, code, valid);
  g_free(valid);
  return 0;
}

static int PixbufEgnRefuseMemory(GError** error) {
  PictureBeginWork();
  ShowError(nullptr, ERR_NOMEM, nullptr);
  return PixbufEgnRefuse(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY);
}

// Bytes in memory as the loader's source, read from the start. Once the last has been read, the
// load they belong to (when not null) is dropped: the loader holds its own copy by then.
struct PixbufBytes {
  const unsigned char* bytes;
  size_t length;
  size_t at;
  PixbufEgnLoad* dropAtEnd;
};

static int PixbufBytesRead(void* context, unsigned char* buffer, size_t length) {
  PixbufBytes* source = static_cast<PixbufBytes*>(context);
  if (length > source->length - source->at) return 0;
  if (length > 0) memcpy(buffer, source->bytes + source->at, length);
  source->at += length;
  if (source->at == source->length && source->dropAtEnd != nullptr) {
    PixbufEgnDrop(source->dropAtEnd);
  }
  return 1;
}

// Loads the bytes with the system's loader, its texts kept by the reporter since this call.
// Returns 1 when *image (when not null) holds the picture.
static int PixbufEgnLoadBytes(PixbufBytes* bytes, ZBimage* image) {
  ZBimage scratch;
  if (image == nullptr) image = &scratch;
  memset(image, 0, sizeof *image);
  EGNsource source = {bytes->length, PixbufBytesRead, bytes};
  PictureBeginWork();
  int loaded = EGNloadSource(nullptr, image, PIXBUF_EGN_FILE_NAME, &source);
  if (image == &scratch) ZBfree(nullptr, image);
  return loaded;
}

// Once the header may have come: a header the loader refuses whatever follows it (type, setting,
// size) is refused with the loader's own text; a good one sets the largest length to what its
// picture can use. The checks complement the header, so they work on copies.
static int PixbufEgnCheckHeader(PixbufEgnLoad* load, GError** error) {
  unsigned char head[EGN_LONG_HEADER_SIZE];
  size_t headLength = load->length < sizeof head ? load->length : sizeof head;
  memcpy(head, load->bytes, headLength);
  EGNheader header;
  EGNfault fault = EGNcheckHeader(head, headLength, &header);
  if (fault == EGN_FAULT_SHORT) return 1;  // not all of the header yet
  if (fault != EGN_FAULT_NONE && fault != EGN_FAULT_STREAM) {
    // The stream's faults come last: the loader finds this one in the header alone.
    PixbufBytes headerBytes = {load->bytes, headLength, 0, nullptr};
    PixbufEgnLoadBytes(&headerBytes, nullptr);
    return PixbufEgnRefuse(error, GDK_PIXBUF_ERROR_CORRUPT_IMAGE);
  }
  uint64_t largest = header.streamOffset + EGNlargestStreamUse(header.size);
  load->largestLength = largest < SIZE_MAX ? static_cast<size_t>(largest) : SIZE_MAX;
  load->headerChecked = 1;
  return 1;
}

static int PixbufEgnStore(PixbufEgnLoad* load, const unsigned char* bytes, size_t size) {
  size_t needed = load->length + size;
  if (needed > load->capacity) {
    size_t capacity = load->capacity < PIXBUF_FIRST_CAPACITY ? PIXBUF_FIRST_CAPACITY
                      : load->capacity <= SIZE_MAX / 2       ? load->capacity * 2
                                                             : SIZE_MAX;
    if (capacity > load->largestLength) capacity = load->largestLength;
    if (capacity < needed) capacity = needed;
    unsigned char* grown = static_cast<unsigned char*>(realloc(load->bytes, capacity));
    if (grown == nullptr) return 0;
    load->bytes = grown;
    load->capacity = capacity;
  }
  memcpy(load->bytes + load->length, bytes, size);
  load->length = needed;
  return 1;
}

int PixbufEgnFeed(PixbufEgnLoad* load, const unsigned char* bytes, size_t size, GError** error) {
  if (load->refused) return 0;
  while (size > 0 && load->length < load->largestLength) {
    size_t room = load->largestLength - load->length;
    size_t taken = size < room ? size : room;
    load->refused = !PixbufEgnStore(load, bytes, taken);
    if (load->refused) return PixbufEgnRefuseMemory(error);
    bytes += taken;
    size -= taken;
    load->refused = !load->headerChecked && !PixbufEgnCheckHeader(load, error);
    if (load->refused) return 0;
  }
  return 1;
}

// Copies count pixels of 3 bytes from blue, green, red to red, green, blue; bgr may be rgb.
static void PixbufEgnSwapToRgb(const unsigned char* bgr, size_t count, guchar* rgb) {
  for (size_t i = 0; i < count; i++, bgr += 3, rgb += 3) {
    unsigned char blue = bgr[0];
    rgb[0] = bgr[2];
    rgb[1] = bgr[1];
    rgb[2] = blue;
  }
}

// Fills pixbuf, of the picture's size, with its rows.
static void PixbufEgnFillWhole(const ZBimage& image, GdkPixbuf* pixbuf) {
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  size_t rowstride = static_cast<size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  for (int32_t y = 0; y < image.height; y++) {
    guchar* row = pixels + static_cast<size_t>(y) * rowstride;
    PictureRunBgr(image, static_cast<uint32_t>(y), 0, static_cast<uint32_t>(image.width), row);
    PixbufEgnSwapToRgb(row, static_cast<size_t>(image.width), row);
  }
}

// Fills pixbuf, smaller than the picture, with the picture shrunk by area averaging. Returns 0
// when the memory cannot be had.
static int PixbufEgnFillShrunk(const ZBimage& image, GdkPixbuf* pixbuf) {
  uint32_t width = static_cast<uint32_t>(gdk_pixbuf_get_width(pixbuf));
  uint32_t height = static_cast<uint32_t>(gdk_pixbuf_get_height(pixbuf));
  BoxScaler scaler;
  if (!PictureShrink(image, width, height, &scaler)) return 0;
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  size_t rowstride = static_cast<size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  for (uint32_t y = 0; y < height; y++) {
    PixbufEgnSwapToRgb(scaler.pixels + static_cast<size_t>(y) * width * 3, width,
                       pixels + static_cast<size_t>(y) * rowstride);
  }
  BoxScaleEnd(&scaler);
  return 1;
}

// The picture as an RGB pixbuf, handed to the callbacks. A size asked for that is smaller on
// both sides (a thumbnail) is made here, so that a thumbnail costs its own size whatever the
// picture's, which a few bytes of runs can make gigapixels; any other size gets the picture at
// its own, for gdk-pixbuf to scale. Returns 1, or 0 with *error set.
static int PixbufEgnHandOn(const PixbufEgnLoad& load, const ZBimage& image, GError** error) {
  int width = image.width, height = image.height;
  if (load.sizeFunc != nullptr) {
    load.sizeFunc(&width, &height, load.userData);
    if (width == 0 || height == 0) return 1;  // only the size was wanted
  }
  int shrunk = width > 0 && height > 0 && width <= image.width && height <= image.height &&
               (width < image.width || height < image.height);
  if (!shrunk) width = image.width, height = image.height;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  if (pixbuf == nullptr) return PixbufEgnRefuseMemory(error);
  if (shrunk && !PixbufEgnFillShrunk(image, pixbuf)) {
    g_object_unref(pixbuf);
    return PixbufEgnRefuseMemory(error);
  }
  if (!shrunk) PixbufEgnFillWhole(image, pixbuf);
  if (load.preparedFunc != nullptr) load.preparedFunc(pixbuf, nullptr, load.userData);
  if (load.updatedFunc != nullptr) load.updatedFunc(pixbuf, 0, 0, width, height, load.userData);
  g_object_unref(pixbuf);
  return 1;
}

int PixbufEgnFinish(PixbufEgnLoad* load, GError** error) {
  if (load->refused) {
    PixbufEgnDrop(load);
    return 0;
  }
  // The loader reads what it can use into a buffer of its own: all that was kept.
  PixbufBytes bytes = {load->bytes, load->length, 0, load};
  ZBimage image;
  int loaded = PixbufEgnLoadBytes(&bytes, &image);
  PixbufEgnDrop(load);
  if (!loaded) return PixbufEgnRefuse(error, GDK_PIXBUF_ERROR_CORRUPT_IMAGE);
  int handed = PixbufEgnHandOn(*load, image, error);
  ZBfree(nullptr, &image);
  return handed;
}
