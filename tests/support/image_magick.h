// Pictures read by ImageMagick, the independent reader the suites compare with.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// The picture in the file at path as 0x00RRGGBB, top row first, as ImageMagick's convert reads
// it; empty when it cannot.
std::vector<uint32_t> ImageMagickPixels(const std::string& path);
