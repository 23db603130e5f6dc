// Writing the current image as a BMP file; 16-bit images are written as 24-bit ones.
#pragma once

#include "surface/zbimage.h"

// Returns 1 when the whole file was written; 0 when the record holds no image (nothing shown) or
// after a failure that has been reported. The target is replaced only by a complete file.
int ZBsave(HWND hwnd, const char* path, ZBimage* image);
// The 16-bit case of ZBsave; 0 at once, with nothing shown, for any other bit count.
int ZBsave16(HWND hwnd, const char* path, ZBimage* image);
