// Test files for the egntool suites: BMP file images and packed EGN files made in memory.
#pragma once

#include <stdint.h>

#include <vector>

// A 24-bit bottom-up BMP file image with a colour gradient, rows padded to 4 bytes.
std::vector<unsigned char> GradientBmp(int32_t width, int32_t height);
// An EGN file holding data, packed with set in the short form.
std::vector<unsigned char> PackedEgn(const std::vector<unsigned char>& data, int set);
