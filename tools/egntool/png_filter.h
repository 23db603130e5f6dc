// The filtered image of the PNG writer: every row of a picture in PNG's layout after its filter
// byte, as the deflater takes it.
#pragma once

#include <stddef.h>

#include "tools/egntool/png_encode.h"

// The bytes of one of picture's rows in PNG's layout.
size_t PngRowBytes(const PngPicture& picture);

// Every row of picture in PNG's layout, filtered as libpng filters them by default (none for
// palette pictures; for RGB the filter whose bytes sum smallest as signed values, the first of
// equal sums), into one malloc'd buffer of height x (1 + PngRowBytes) bytes, whose length goes to
// *filteredLength. scratch holds picture.rowScratchSize bytes for the picture's rows. Returns
// nullptr when memory runs out.
unsigned char* PngFilterImage(const PngPicture& picture, unsigned char* scratch,
                              size_t* filteredLength);
