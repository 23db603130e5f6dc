// Reading pictures through ImageMagick's convert, run as a separate program.
#include "tests/support/image_magick.h"

#include <stdio.h>
#include <stdlib.h>

#include "base/file_read.h"

// Lets convert write the picture to its standard output as bare 8-bit RGB and packs each three
// bytes into one value, so that FF 80 00 becomes 0x00FF8000.
std::vector<uint32_t> ImageMagickPixels(const std::string& path) {
  std::vector<uint32_t> pixels;
  FILE* pipe = popen(("convert '" + path + "' -depth 8 RGB:-").c_str(), "r");
  if (pipe == nullptr) return pixels;
  unsigned char* rgb;
  size_t length;
  if (FileReadStream(pipe, &rgb, &length)) {
    pixels.resize(length / 3);
    for (size_t i = 0; i < pixels.size(); i++) {
      pixels[i] = static_cast<uint32_t>(rgb[3 * i]) << 16 |
                  static_cast<uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    // FileReadStream hands over a malloc buffer when it succeeds, and only then is there one to
    // free.
    free(rgb);
  }
  pclose(pipe);
  return pixels;
}
