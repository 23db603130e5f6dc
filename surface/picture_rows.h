// The rows of the picture in the image record as its BMP save holds them, top row first, and as
// plain 8-bit colours for the programs that scale or convert them.
#pragma once

#include <stdint.h>

#include "surface/zbimage.h"

// Row y, top row first, in the record's own pixel format.
const unsigned char* PictureRow(const ZBimage& image, uint32_t y);

// Pixels x to x + count - 1 of row y, top row first, as 8-bit blue, green, red pixels (3 bytes
// each) in bgr, whatever the picture's bit depth: colours shown, as the BMP save converts them.
// The run lies within the row; a caller reads a wide row in runs of the length it can hold.
void PictureRunBgr(const ZBimage& image, uint32_t y, uint32_t x, uint32_t count,
                   unsigned char* bgr);
