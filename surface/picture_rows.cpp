// The picture's rows top row first: the BMP save's rows, and the colours the screen shows.
#include "surface/picture_rows.h"

#include "surface/bmp_writer.h"

const unsigned char* PictureRow(const ZBimage& image, uint32_t y) {
  size_t stride = static_cast<size_t>(ZBstride(image.width, image.bitCount));
  return ZBfileRow(&image, stride, image.height - 1 - static_cast<int32_t>(y));
}

const unsigned char* PictureRowShown(const ZBimage& image, uint32_t y, unsigned char* scratch) {
  if (!ZBconverts(&image)) return PictureRow(image, y);
  ZBconvertPixelsShown(&image, scratch, PictureRow(image, y), image.width, ZBconvertedBits(&image));
  return scratch;
}

void PictureRunBgr(const ZBimage& image, uint32_t y, uint32_t x, uint32_t count,
                   unsigned char* bgr) {
  const unsigned char* row = PictureRow(image, y);
  size_t bits = static_cast<size_t>(image.bitCount);
  if (ZBconverts(&image)) {
    ZBconvertPixelsShown(&image, bgr, row + x * (bits / 8), static_cast<int32_t>(count), 24);
    return;
  }
  if (bits >= 24) {
    const unsigned char* pixel = row + x * (bits / 8);
    for (uint32_t i = 0; i < count; i++, bgr += 3, pixel += bits / 8) {
      bgr[0] = pixel[0];
      bgr[1] = pixel[1];
      bgr[2] = pixel[2];
    }
    return;
  }
  // Palette indices are packed from the high bits of each byte, as in BMP and PNG.
  unsigned mask = (1u << bits) - 1;
  for (size_t bit = x * bits, end = bit + count * bits; bit < end; bit += bits, bgr += 3) {
    unsigned index = static_cast<unsigned>(row[bit / 8] >> (8 - bits - bit % 8)) & mask;
    const RGBQUAD& colour = image.colors[index];
    bgr[0] = colour.rgbBlue;
    bgr[1] = colour.rgbGreen;
    bgr[2] = colour.rgbRed;
  }
}
