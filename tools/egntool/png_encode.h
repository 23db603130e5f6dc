// Encoding a picture as a PNG file: the project's own rows, filters and chunks over the deflater
// of png_deflate.h, written into the file being replaced without being copied.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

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

enum { PNG_HEADER_ROOM = 8 + 25 + 12 + 3 * PNG_PALETTE_MAX };

// A PNG file in two parts, as it is written: the signature and header chunks, then the IDAT chunk
// the deflater wrote in place, followed by IEND.
struct PngFile {
  unsigned char header[PNG_HEADER_ROOM];
  size_t headerLength;
  unsigned char* body;  // malloc'd; PngFileFree frees it
  size_t bodyLength;
};

// Encodes picture as a PNG file, deflated at level (0 to 9), with a filter chosen for each row of
// an RGB picture. Holds the filtered image and the file at once: about twice the picture's bytes.
// Returns 0 with *reason set, nothing allocated, when it cannot.
int PngEncode(const PngPicture& picture, int level, PngFile* png, std::string* reason);
void PngFileFree(PngFile* png);

// Writes png as the file at path, its parts straight from where they were encoded, replacing the
// file only once it is whole; path "-" is standard output. Returns 0 with *reason set, the target
// untouched, when it cannot.
int PngWriteFile(const PngFile& png, const std::string& path, std::string* reason);

// Encodes picture and writes it as the file at path.
int PngEncodeFile(const PngPicture& picture, int level, const std::string& path,
                  std::string* reason);
