// Writing the current image as a BMP file; 16-bit images are written as 24-bit ones.
#pragma once

#include "surface/zbimage.h"

// Returns 1 when the whole file was written; 0 when the record holds no image (nothing shown) or
// after a failure that has been reported. The target is replaced only by a complete file.
int ZBsave(HWND hwnd, const char* path, ZBimage* image);
// The 16-bit case of ZBsave; 0 at once, with nothing shown, for any other bit count.
int ZBsave16(HWND hwnd, const char* path, ZBimage* image);

// Row y of the picture in the order a BMP file stores it (y 0 is the bottom row); stride is the
// DIB row stride.
const unsigned char* ZBfileRow(const ZBimage* image, size_t stride, int32_t y);
// 1 when the pixels of a 16-bit image are read as 5-6-5, 0 for 5-5-5.
int ZBis565(const ZBimage* image);
// Converts width 16-bit pixels at in to 3-byte blue, green, red pixels at out, as ZBsave16 writes
// them.
void ZBconvertRow16(unsigned char* out, const unsigned char* in, int32_t width, int is565);
