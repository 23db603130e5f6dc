// The layout of a BMP file image in memory: what its headers say, where its parts lie, and whether
// the intake takes it. Pure computation: no platform calls, no reporting, no allocation.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Why the intake refuses a BMP file image, in the order the checks are made.
enum BmpFault {
  BMP_FAULT_NONE,
  BMP_FAULT_NOT_BMP,      // it does not start with "BM"
  BMP_FAULT_SHORT,        // it ends before a part its headers place
  BMP_FAULT_OS2_HEADER,   // the 12-byte OS/2 1.x header
  BMP_FAULT_UNSUPPORTED,  // a bit count, or a way of storing the pixels, the intake does not take
  BMP_FAULT_DIMENSIONS,   // width or height zero or out of range
  BMP_FAULT_TOO_LARGE,    // more pixel bytes than a picture may take
};

// How the pixel data is stored, of the ways the intake takes.
enum BmpCoding { BMP_CODING_NONE, BMP_CODING_RGB, BMP_CODING_BIT_FIELDS, BMP_CODING_RLE };

struct BmpFileLayout {
  // What the headers say, as far as the image holds them. headerSize is 0 when the image ends
  // before it; the fields after it are set only when described is 1. A 12-byte header gives its
  // 16-bit width, height and bit count, and compression 0.
  uint32_t headerSize;
  int described;
  uint32_t pixelOffset;  // bfOffBits
  int32_t width;
  int32_t height;  // negative: rows stored top-down
  uint32_t bitCount;
  uint32_t compression;
  // Where the parts lie, when BmpReadLayout returns BMP_FAULT_NONE.
  BmpCoding coding;
  int topDown;
  int32_t rows;        // the height, positive
  uint64_t stride;     // bytes in one DIB row
  uint64_t sizeImage;  // bytes of the DIB: stride × rows
  int colourCount;     // colour entries the picture brings: 256, 16 or none
  uint64_t colourAt;   // the colour table: an entry past the image's end is black
  uint32_t masksAt;    // the red, green and blue masks, with BMP_CODING_BIT_FIELDS
};

// Reads the headers of the length bytes at bmp into *layout and checks them as the intake does.
// Returns the first fault, or BMP_FAULT_NONE when every part the layout places (the masks, and the
// pixels, but for run-length pixels, which run to the image's end) lies inside the length bytes.
// Never reads outside them.
BmpFault BmpReadLayout(const unsigned char* bmp, size_t length, BmpFileLayout* layout);

// The intake's message for fault, one line; "" for BMP_FAULT_NONE.
const char* BmpFaultText(BmpFault fault);

// Bytes in one DIB row of width pixels of bitCount bits: filled up to a multiple of 4 bytes.
uint64_t ZBstride(int64_t width, int bitCount);
