// The picture's rows top row first: the BMP save's rows, and the colours they show.
#include "surface/picture_rows.h"

#include "surface/bmp_writer.h"

const unsigned char* PictureRow(const ZBimage& image, uint32_t y) {
  size_t stride = static_cast<size_t>(ZBstride(image.width, image.bitCount));
  return ZBfileRow(&image, stride, image.height - 1 - static_cast<int32_t>(y));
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
