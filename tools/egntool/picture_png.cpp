// The picture in the image record as PNG: the rows of its BMP save, top row first, in the colours
// the screen shows.
#include "tools/egntool/picture_png.h"

#include "surface/bmp_writer.h"
#include "surface/picture_rows.h"
#include "tools/egntool/png_encode.h"

static const unsigned char* PicturePngRow(const void* source, uint32_t y, unsigned char* scratch) {
  return PictureRowShown(*static_cast<const ZBimage*>(source), y, scratch);
}

int PicturePng(const ZBimage& image, int level, const std::string& path, std::string* reason) {
  PngPicture picture = {};
  picture.width = static_cast<uint32_t>(image.width);
  picture.height = static_cast<uint32_t>(image.height);
  picture.row = PicturePngRow;
  picture.source = &image;
  picture.bitDepth = 8;
  if (image.bitCount <= 8) {
    picture.kind = PNG_KIND_PALETTE;
    picture.bitDepth = image.bitCount;
    // A PNG palette holds at most one entry for each index the depth can express.
    int reachable = 1 << image.bitCount;
    picture.paletteCount = static_cast<int>(image.header.biClrUsed) < reachable
                               ? static_cast<int>(image.header.biClrUsed)
                               : reachable;
    for (int i = 0; i < picture.paletteCount; i++) {
      picture.palette[i] = {image.colors[i].rgbRed, image.colors[i].rgbGreen,
                            image.colors[i].rgbBlue};
    }
  } else {
    picture.kind = image.bitCount == 32 ? PNG_KIND_BGRX : PNG_KIND_BGR;
    picture.rowScratchSize = static_cast<size_t>(ZBstride(image.width, ZBconvertedBits(&image)));
  }
  return PngEncodeFile(picture, level, path, reason);
}
