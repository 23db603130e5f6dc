// Encoding a picture as a PNG file in memory with libpng. libpng reports errors by longjmp, so the
// function that calls it holds nothing that needs a destructor.
#include "tools/egntool/png_encode.h"

#include <png.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

// The growing output of one encoding: malloc'd, so that libpng's longjmp leaves nothing behind
// that a destructor would have to free.
struct PngSink {
  unsigned char* bytes;
  size_t length, capacity;
  int noMemory;
};

static void PngSinkWrite(png_structp png, png_bytep data, png_size_t length) {
  PngSink* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (sink->capacity - sink->length < length) {
    size_t capacity = sink->capacity ? sink->capacity : 1 << 16;
    while (capacity - sink->length < length) capacity *= 2;
    unsigned char* bytes = static_cast<unsigned char*>(realloc(sink->bytes, capacity));
    if (bytes == nullptr) {
      sink->noMemory = 1;
      png_error(png, "out of memory");
    }
    sink->bytes = bytes;
    sink->capacity = capacity;
  }
  memcpy(sink->bytes + sink->length, data, length);
  sink->length += length;
}

static void PngSinkFlush(png_structp) {}

// libpng's warnings are about its own choices, not about the picture: none reaches the user.
static void PngIgnoreWarning(png_structp, png_const_charp) {}

static void PngSetHeader(png_structp png, png_infop info, const PngPicture& picture) {
  int colourType = picture.kind == PNG_KIND_PALETTE ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (picture.kind == PNG_KIND_PALETTE) {
    png_color palette[PNG_PALETTE_MAX];
    for (int i = 0; i < picture.paletteCount; i++) {
      palette[i].red = picture.palette[i].red;
      palette[i].green = picture.palette[i].green;
      palette[i].blue = picture.palette[i].blue;
    }
    png_set_PLTE(png, info, palette, picture.paletteCount);
  }
}

// Returns 1 with the file in *sink, 0 with errorText set.
static int PngEncodeInto(const PngPicture& picture, int level, unsigned char* scratch,
                         PngSink* sink, const char** errorText) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngIgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    *errorText = "not enough memory to encode it as PNG";
    return 0;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *errorText = sink->noMemory ? "not enough memory to encode it as PNG"
                                : "it cannot be encoded as PNG (its size is beyond PNG's limits)";
    return 0;
  }
  png_set_write_fn(png, sink, PngSinkWrite, PngSinkFlush);
  png_set_compression_level(png, level);
  PngSetHeader(png, info, picture);
  png_write_info(png, info);
  if (picture.kind != PNG_KIND_PALETTE) png_set_bgr(png);
  if (picture.kind == PNG_KIND_BGRX) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (uint32_t y = 0; y < picture.height; y++) {
    png_write_row(png, const_cast<png_bytep>(picture.row(picture.source, y, scratch)));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return 1;
}

int PngEncode(const PngPicture& picture, int level, std::vector<unsigned char>* png,
              std::string* reason) {
  unsigned char* scratch = static_cast<unsigned char*>(malloc(picture.rowScratchSize + 1));
  PngSink sink = {nullptr, 0, 0, 0};
  const char* errorText = "not enough memory to encode it as PNG";
  int encoded = scratch != nullptr && PngEncodeInto(picture, level, scratch, &sink, &errorText);
  if (encoded) png->insert(png->end(), sink.bytes, sink.bytes + sink.length);
  if (!encoded) *reason = errorText;
  free(sink.bytes);
  free(scratch);
  return encoded;
}
