// egntool thumbnail: one EGN picture shrunk to fit a square, as a PNG file.
#pragma once

#include <stdint.h>

#include <string>

// Writes source's picture, shrunk by area averaging to fit size x size (never enlarged), as the
// PNG file output, replacing it. Returns the exit status.
int RunThumbnail(uint32_t size, const std::string& source, const std::string& output);
