// The thumbnail of an EGN file for a shell: the picture loaded by the bounded loader and shrunk by
// the same area average as egntool thumbnail, never enlarged, as 32-bit pixels.
#pragma once

#include <stdint.h>

#include <vector>

#include "egn/egn_read.h"

struct ThumbnailPicture {
  uint32_t width, height;
  std::vector<unsigned char> pixels;  // top row first; blue, green, red, 255 for each pixel
};

// Loads the EGN file that source gives and fits its picture into limit x limit. Returns 0 when the
// file is refused or the memory cannot be had: the reasons are with the reporter, which must be in
// record-only mode. Not reentrant: the loader's messages share one buffer.
int ThumbnailMake(const EGNsource* source, uint32_t limit, ThumbnailPicture* thumbnail);
