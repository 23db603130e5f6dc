// Turning a BMP file image in memory into the current image.
#pragma once

#include <stddef.h>

#include "surface/zbimage.h"

// Releases the image held, checks the BMP headers against the bmpLength bytes of bmpImage, and
// builds the record from them. flip 0 keeps the BMP's row order; non-zero shows it mirrored top
// to bottom. Returns 1 when the record holds the image; 0 after a message box has reported why
// not, with the record empty.
int ZBmake2(HWND hwnd, ZBimage* image, const unsigned char* bmpImage, size_t bmpLength, int flip);
