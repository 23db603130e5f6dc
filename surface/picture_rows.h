// The rows of the picture in the image record as its BMP save holds them, top row first, and as
// the colours the screen shows, for the programs that scale or convert them.
#pragma once

#include <stdint.h>

#include "surface/zbimage.h"

// Row y, top row first, in the record's own pixel format.
const unsigned char* PictureRow(const ZBimage& image, uint32_t y);

// Row y, top row first, in the colours the screen shows: the record's own pixels where ZBsave
// writes them as they are, else converted into scratch (ZBconvertedBits a pixel) and returned
// from there.
const unsigned char* PictureRowShown(const ZBimage& image, uint32_t y, unsigned char* scratch);

// Pixels x to x + count - 1 of row y, top row first, as 8-bit blue, green, red pixels (3 bytes
// each) in bgr, whatever the picture's bit depth: the colours the screen shows.
// The run lies within the row; a caller reads a wide row in runs of the length it can hold.
void PictureRunBgr(const ZBimage& image, uint32_t y, uint32_t x, uint32_t count,
                   unsigned char* bgr);
