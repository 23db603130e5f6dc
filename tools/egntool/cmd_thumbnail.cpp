// egntool thumbnail: a file manager's thumbnailer calls it with a size, the picture and the PNG
// file to write ("-": standard output, never a terminal). A picture that fits is written whole,
// as convert --to png writes it. An OUT that exists is written into in place: thumbnail services
// make it themselves, keep it open and read the result through their own descriptor; a new OUT
// is made through a temporary file.
#include "tools/egntool/cmd_thumbnail.h"

#include <string.h>

#include "surface/picture_shrink.h"
#include "tools/egntool/batch.h"
#include "tools/egntool/batch_stream.h"
#include "tools/egntool/file_io.h"
#include "tools/egntool/picture_load.h"
#include "tools/egntool/picture_png.h"
#include "tools/egntool/png_encode.h"
#include "tools/egntool/system.h"

static const unsigned char* ThumbnailRow(const void* source, uint32_t y, unsigned char*) {
  const BoxScaler& scaler = *static_cast<const BoxScaler*>(source);
  return scaler.pixels + static_cast<size_t>(y) * scaler.outWidth * 3;
}

static int ThumbnailPng(const ZBimage& image, uint32_t size, const std::string& output,
                        std::string* reason) {
  uint32_t width = static_cast<uint32_t>(image.width), height = static_cast<uint32_t>(image.height);
  uint32_t outWidth, outHeight;
  BoxFitSize(width, height, size, &outWidth, &outHeight);
  if (outWidth == width && outHeight == height) {
    return PicturePng(image, PNG_LEVEL_DEFAULT, output, reason);
  }
  BoxScaler scaler;
  if (!PictureShrink(image, outWidth, outHeight, &scaler)) {
    *reason = "not enough memory to shrink it";
    return 0;
  }
  PngPicture picture = {};
  picture.width = outWidth;
  picture.height = outHeight;
  picture.kind = PNG_KIND_BGR;
  picture.bitDepth = 8;
  picture.row = ThumbnailRow;
  picture.source = &scaler;
  PngFile png;
  int encoded = PngEncode(picture, PNG_LEVEL_DEFAULT, &png, reason);
  BoxScaleEnd(&scaler);
  if (!encoded) return 0;
  int written = PngWriteFile(png, output, reason);
  PngFileFree(&png);
  return written;
}

// 1 when path names the same file as source.
static int ThumbnailIsSource(const std::string& path, const std::string& source) {
  SystemFileId pathId, sourceId;
  return SystemFileIdentify(path, &pathId) && SystemFileIdentify(source, &sourceId) &&
         !(pathId < sourceId) && !(sourceId < pathId);
}

int RunThumbnail(uint32_t size, const std::string& givenSource, const std::string& givenOutput) {
  std::string source = SystemPathForm(givenSource), output = SystemPathForm(givenOutput);
  std::string reason;
  int written = 0;
  FileWriteIntoExisting(1);
  // A picture is bytes: no line end may be translated on the way.
  if (output == "-") SystemBinaryStreams();
  if (output == "-" && SystemIsTerminal(stdout)) {
    reason = STDOUT_TERMINAL_REFUSAL;
  } else if (ThumbnailIsSource(output, source)) {
    reason = output + " is the picture itself; left alone";
  } else {
    ZBimage image;
    memset(&image, 0, sizeof image);
    written = PictureLoad(source, &image, &reason) && ThumbnailPng(image, size, output, &reason);
    ZBfree(nullptr, &image);
  }
  if (!written) BatchError(source + ": " + reason);
  return written ? EXIT_ALL_DONE : EXIT_ANY_FAILED;
}
