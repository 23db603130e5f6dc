// egntool convert: each EGN file loaded from a cleared image record as the viewer loads it, and
// written as the viewer's Save writes it, or as a PNG file of the same pixels, under the viewer's
// output name.
#include "tools/egntool/cmd_convert.h"

#include <string.h>

#include "surface/bmp_writer.h"
#include "tools/egntool/egn_file.h"
#include "tools/egntool/file_io.h"
#include "tools/egntool/picture_load.h"
#include "tools/egntool/picture_png.h"

static int ConvertWrite(const ConvertOptions& convert, const std::string& output, ZBimage* image,
                        std::string* reason) {
  if (!convert.png) {
    PictureBeginWork();
    if (ZBsaveTo(nullptr, output.c_str(), image, FileWriteKeepsExisting())) return 1;
    *reason = PictureTakeMessages();
    return 0;
  }
  return PicturePng(*image, convert.pngLevel, output, reason);
}

static int ConvertFile(const ConvertOptions& convert, const std::string& source,
                       const std::string& output, std::string* reason) {
  ZBimage image;
  memset(&image, 0, sizeof image);
  int converted =
      PictureLoad(source, &image, reason) && ConvertWrite(convert, output, &image, reason);
  ZBfree(nullptr, &image);
  return converted;
}

// The file read, the BMP file image expanded from it and the picture built from that; a PNG file
// is made in memory as well, as large as the image at most.
static uint64_t ConvertPeak(const ConvertOptions& convert, const BatchFile& file) {
  EgnFileSizes sizes = EgnFilePeek(file.source);
  return sizes.fileLength + sizes.imageSize + sizes.pictureBytes +
         (convert.png ? sizes.imageSize : 0);
}

int RunConvert(const BatchOptions& options, const ConvertOptions& convert,
               const std::vector<std::string>& files) {
  BatchCommand command = {convert.png ? ".png" : ".BMP", "converted",
                          [&convert](const BatchFile& file, std::string* reason, std::string*) {
                            return ConvertFile(convert, file.source, file.output, reason);
                          },
                          [&convert](const BatchFile& file) { return ConvertPeak(convert, file); }};
  return BatchRun(options, files, command);
}
