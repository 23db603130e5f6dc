// Run-length compressed BMP pixels (RLE8 and RLE4) decoded into DIB rows, on memory only.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Decodes the runs in the length bytes at runs into height rows of stride bytes at bits, bottom
// row first, width pixels of bitCount bits (8: RLE8, 4: RLE4) each. Pixels right of the last
// column are dropped; decoding stops at the end-of-picture code, at the first row past the top,
// at a move out of the picture, and where the runs end (an absolute run cut short keeps the pixels
// whose bytes are there). Pixels no run sets keep what bits held. Never reads outside the length
// bytes at runs, nor writes outside the height × stride bytes at bits; stride must hold width
// pixels.
void BmpRleDecode(unsigned char* bits, size_t stride, int32_t width, int32_t height, int bitCount,
                  const unsigned char* runs, size_t length);
