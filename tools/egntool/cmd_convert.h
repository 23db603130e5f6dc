// egntool convert: EGN files to BMP or PNG files, loaded as the viewer loads them; BMP files are
// written as its Save writes them, PNG files hold the same pixels.
#pragma once

#include <string>
#include <vector>

#include "tools/egntool/batch.h"

struct ConvertOptions {
  int png;       // 1: PNG files named base name + ".png"; 0: BMP files, base name + ".BMP"
  int pngLevel;  // deflate level 0 to 9
};

// Converts each file. Returns the batch exit status.
int RunConvert(const BatchOptions& options, const ConvertOptions& convert,
               const std::vector<std::string>& files);
