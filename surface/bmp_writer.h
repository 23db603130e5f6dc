// Writing the current image as a BMP file; 16-bit images are written as 24-bit ones, and 32-bit
// ones of other than the standard masks as standard 32-bit ones.
#pragma once

#include "surface/zbimage.h"

// Returns 1 when the whole file was written; 0 when the record holds no image (nothing shown) or
// after a failure that has been reported. The target is replaced only by a complete file.
int ZBsave(HWND hwnd, const char* path, ZBimage* image);
// ZBsave with the choice for a file at path: with keepExisting 1 one that is there, or appears
// before the file is whole, is never replaced (the write fails instead); ZBsave replaces it.
int ZBsaveTo(HWND hwnd, const char* path, ZBimage* image, int keepExisting);
// The 16-bit case of ZBsave; 0 at once, with nothing shown, for any other bit count.
int ZBsave16(HWND hwnd, const char* path, ZBimage* image);

// Row y of the picture in the order a BMP file stores it (y 0 is the bottom row); stride is the
// DIB row stride.
const unsigned char* ZBfileRow(const ZBimage* image, size_t stride, int32_t y);
// 1 when ZBsave writes the image's pixels converted: 16-bit ones, and 32-bit ones whose masks are
// not the standard ones; 0 when it writes them as they are.
int ZBconverts(const ZBimage* image);
// The bits a pixel of the file ZBsave writes for a converted image: 24 for 16 bits, 32 for 32.
int ZBconvertedBits(const ZBimage* image);
// Converts count pixels of a converted image at in to blue, green, red pixels at out, 3 bytes
// each for outBits 24 and a 0 byte after them for 32, in the colours the screen shows: as ZBsave
// writes them, but the 5-5-5 and 5-6-5 channels widened by bit replication (white 255, 255, 255)
// where the save's table leaves the low bits 0. For PNG files and thumbnails, which no one
// compares with saved BMP files.
void ZBconvertPixelsShown(const ZBimage* image, unsigned char* out, const unsigned char* in,
                          int32_t count, int outBits);
