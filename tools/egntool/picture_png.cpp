// The picture in the image record as PNG: the rows of its BMP save, top row first.
#include "tools/egntool/picture_png.h"

#include "surface/bmp_writer.h"
#include "tools/egntool/png_encode.h"

static const unsigned char* PictureRow(const ZBimage& image, uint32_t y) {
  size_t stride = static_cast<size_t>(ZBstride(image.width, image.bitCount));
  return ZBfileRow(&image, stride, image.height - 1 - static_cast<int32_t>(y));
}

static const unsigned char* PicturePngRow(const void* source, uint32_t y, unsigned char* scratch) {
  const ZBimage& image = *static_cast<const ZBimage*>(source);
  if (!ZBconverts(&image)) return PictureRow(image, y);
  ZBconvertRow(&image, scratch, PictureRow(image, y), ZBconvertedBits(&image));
  return scratch;
}

int PicturePng(const ZBimage& image, int level, std::vector<unsigned char>* png,
               std::string* reason) {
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
  return PngEncode(picture, level, png, reason);
}

void PictureRowBgr(const ZBimage& image, uint32_t y, unsigned char* bgr) {
  const unsigned char* row = PictureRow(image, y);
  int32_t width = image.width;
  int bits = image.bitCount;
  if (ZBconverts(&image)) {
    ZBconvertRow(&image, bgr, row, 24);
    return;
  }
  for (int32_t x = 0; x < width; x++, bgr += 3) {
    if (bits >= 24) {
      const unsigned char* pixel = row + static_cast<size_t>(x) * static_cast<size_t>(bits / 8);
      bgr[0] = pixel[0];
      bgr[1] = pixel[1];
      bgr[2] = pixel[2];
      continue;
    }
    // Palette indices are packed from the high bits of each byte, as in BMP and PNG.
    size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bits);
    int index = (row[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1 << bits) - 1);
    const RGBQUAD& colour = image.colors[index];
    bgr[0] = colour.rgbBlue;
    bgr[1] = colour.rgbGreen;
    bgr[2] = colour.rgbRed;
  }
}
