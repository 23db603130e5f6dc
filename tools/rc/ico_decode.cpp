// The .ico format: a directory of images, each a BMP information header and colour table, the
// colour (XOR) rows and a 1-bit transparency (AND) mask, both bottom-up, rows padded to 4 bytes;
// the header's height counts both. Images stored as PNG are passed over, or refused when the file
// holds no other.
#include "tools/rc/ico_decode.h"

#include <stdint.h>
#include <stdlib.h>

#include "base/bytes.h"

// Turns the bytes of an icon file into one picture of 32-bit pixels, top row first. IcoDecode
// checks that the directory fits before ChooseEntry walks its entries, then checks the chosen
// entry's offset and length, then its header, and last that palette, colour rows and mask together
// fit in the entry's length. The reads after each step rely on the checks before it, so their
// order matters. Failures go through Fail, which puts the reason in error and returns 0.
enum {
  ICO_HEADER_SIZE = 6,
  ICO_ENTRY_SIZE = 16,
  ICO_WANTED_SIZE = 32,
  BMP_INFO_SIZE = 40,
  ICO_MAX_SIZE = 256,
};

static int Fail(std::string* error, const char* reason) {
  *error = reason;
  return 0;
}

// An offset beyond the data counts as not PNG; IcoDecode refuses such an entry if it is the one
// chosen. Testing offset < size first keeps the subtraction from wrapping.
static int IsPngImage(const unsigned char* data, size_t size, const unsigned char* entry) {
  uint32_t offset = ReadLE32(entry + 12);
  return offset < size && size - offset >= 2 && data[offset] == 0x89 && data[offset + 1] == 'P';
}

// The directory entry to use: the size closest to 32 x 32, then the most bits per pixel. Images
// stored as PNG (the 256 x 256 one of an icon for today's Windows, typically) are passed over
// while there is another.
static size_t ChooseEntry(const unsigned char* data, size_t size, unsigned count) {
  size_t best = 0;
  long bestDistance = 0;
  uint32_t bestBits = 0;
  int bestIsPng = 1;
  for (unsigned i = 0; i < count; i++) {
    const unsigned char* entry = data + ICO_HEADER_SIZE + static_cast<size_t>(i) * ICO_ENTRY_SIZE;
    // Distance goes by the width byte alone, where 0 stands for 256. Widths 16 and 48 are both 16
    // away from 32, so between them the bit count decides.
    long width = entry[0] == 0 ? static_cast<long>(ICO_MAX_SIZE) : static_cast<long>(entry[0]);
    long distance = labs(width - ICO_WANTED_SIZE);
    uint32_t bits = ReadLE16(entry + 6);
    int isPng = IsPngImage(data, size, entry);
    if (isPng && !bestIsPng) continue;
    // The first entry is taken as it is. The first one that is not PNG replaces a PNG whatever its
    // size; otherwise an entry must be nearer, or as near with more bits. On a full tie the
    // earlier entry stays.
    if (i == 0 || (bestIsPng && !isPng) || distance < bestDistance ||
        (distance == bestDistance && bits > bestBits)) {
      best = i;
      bestDistance = distance;
      bestBits = bits;
      bestIsPng = isPng;
    }
  }
  return best;
}

// Bytes in a row, rounded up to whole 32-bit words: 33 pixels of 1 bit give (33 + 31) / 32 = 2
// words, so 8 bytes.
static uint32_t Stride(uint64_t width, uint32_t bits) {
  return static_cast<uint32_t>(((width * bits + 31) / 32) * 4);
}

int IcoDecode(const unsigned char* data, size_t size, RcIconResource* icon, std::string* error) {
  if (size < ICO_HEADER_SIZE || ReadLE16(data) != 0 || ReadLE16(data + 2) != 1) {
    return Fail(error, "not an icon file");
  }
  unsigned count = ReadLE16(data + 4);
  if (count == 0 || (size - ICO_HEADER_SIZE) / ICO_ENTRY_SIZE < count) {
    return Fail(error, "icon directory is truncated");
  }
  const unsigned char* entry =
      data + ICO_HEADER_SIZE + ChooseEntry(data, size, count) * ICO_ENTRY_SIZE;
  uint32_t length = ReadLE32(entry + 8);
  uint32_t offset = ReadLE32(entry + 12);
  // Comparing length with size - offset, once offset is known to be within size, avoids a sum that
  // could wrap in 32 bits. The minimum length covers the header fields read below.
  if (offset > size || length > size - offset || length < BMP_INFO_SIZE) {
    return Fail(error, "icon image lies outside the file");
  }
  const unsigned char* image = data + offset;
  if (image[0] == 0x89 && image[1] == 'P') return Fail(error, "PNG icon images are not supported");
  uint32_t headerSize = ReadLE32(image);
  int32_t width = static_cast<int32_t>(ReadLE32(image + 4));
  int32_t doubleHeight = static_cast<int32_t>(ReadLE32(image + 8));
  uint32_t bits = ReadLE16(image + 14);
  uint32_t compression = ReadLE32(image + 16);
  uint32_t coloursUsed = ReadLE32(image + 32);
  if (headerSize < BMP_INFO_SIZE || headerSize > length || width <= 0 || width > ICO_MAX_SIZE ||
      doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > ICO_MAX_SIZE ||
      compression != 0) {
    return Fail(error, "unsupported icon image header");
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    return Fail(error, "unsupported icon bit depth");
  }
  int32_t height = doubleHeight / 2;
  // A count of 0 means the full table, for example 16 colours at 4 bits.
  uint32_t paletteCount = bits <= 8 ? (coloursUsed != 0 ? coloursUsed : 1u << bits) : 0;
  if (paletteCount > 256) return Fail(error, "icon colour table is too large");
  uint64_t colourStride = Stride(static_cast<uint64_t>(width), bits);
  uint64_t maskStride = Stride(static_cast<uint64_t>(width), 1);
  // Summed in 64 bits so that it cannot wrap. A 32 x 32 image at 4 bits with 16 colours and a
  // 40-byte header needs 40 + 64 + (16 + 4) * 32 = 744 bytes.
  uint64_t needed = headerSize + static_cast<uint64_t>(paletteCount) * 4 +
                    (colourStride + maskStride) * static_cast<uint64_t>(height);
  if (needed > length) return Fail(error, "icon image is truncated");

  const unsigned char* palette = image + headerSize;
  const unsigned char* colors = palette + paletteCount * 4;
  const unsigned char* mask = colors + colourStride * static_cast<uint64_t>(height);
  icon->width = width;
  icon->height = height;
  icon->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  for (int32_t y = 0; y < height; y++) {
    const unsigned char* row = colors + colourStride * static_cast<uint64_t>(height - 1 - y);
    const unsigned char* maskRow = mask + maskStride * static_cast<uint64_t>(height - 1 - y);
    for (int32_t x = 0; x < width; x++) {
      uint32_t argb;
      if (bits <= 8) {
        uint32_t bit = static_cast<uint32_t>(x) * bits;
        // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 gives bit 12:
        // byte 1, shift 8 - 4 - 4 = 0, the low half.
        uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // A table shorter than 1 << bits can be overrun by an index. The icon already has its size
        // and perhaps some pixels by now, so a caller must go by the return value.
        if (index >= paletteCount) return Fail(error, "icon pixel outside its colour table");
        const unsigned char* quad = palette + index * 4;
        argb = 0xFF000000u | static_cast<uint32_t>(quad[2]) << 16 |
               static_cast<uint32_t>(quad[1]) << 8 | quad[0];
      } else {
        const unsigned char* p = row + static_cast<size_t>(x) * (bits / 8);
        argb = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
        argb |= bits == 32 ? static_cast<uint32_t>(p[3]) << 24 : 0xFF000000u;
      }
      // A set mask bit makes the pixel fully transparent. At 32 bits the pixel's own fourth byte
      // is its alpha and the mask is not consulted, though its rows still count in the length
      // check.
      if (bits != 32 && (maskRow[x / 8] >> (7 - x % 8)) & 1) argb = 0;
      icon->pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          argb;
    }
  }
  return 1;
}
