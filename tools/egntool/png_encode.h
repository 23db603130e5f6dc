// Encoding a picture as a PNG file in memory: the project's own rows, filters and chunks over
// the deflater of png_deflate.h.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

enum { PNG_LEVEL_DEFAULT = 6, PNG_PALETTE_MAX = 256 };

// The kinds of picture egntool writes: palette indices of 2, 4 or 8 bits, or 8-bit RGB given as
// blue, green, red bytes with or without a fourth byte that is not stored.
enum PngKind { PNG_KIND_PALETTE, PNG_KIND_BGR, PNG_KIND_BGRX };

struct PngColour {
  unsigned char red, green, blue;
};

struct PngPicture {
  uint32_t width, height;
  PngKind kind;
  int bitDepth;  // palette: 2, 4 or 8; BGR and BGRX: 8
  int paletteCount;
  PngColour palette[PNG_PALETTE_MAX];
  // Row y of the picture, top row first, in the layout kind says; scratch holds rowScratchSize
  // bytes for a source that has to build its rows.
  const unsigned char* (*row)(const void* source, uint32_t y, unsigned char* scratch);
  const void* source;
  size_t rowScratchSize;
};

// Appends the whole PNG file of picture to *png, deflated at level (0 to 9), with a filter chosen
// for each row of an RGB picture. Holds the filtered image and the file at once: about twice the
// picture's bytes. Returns 0 with *reason set, *png as it was, when it cannot.
int PngEncode(const PngPicture& picture, int level, std::vector<unsigned char>* png,
              std::string* reason);
