// egntool unpack: the BMP file image held in each EGN file, byte for byte.
#pragma once

#include <string>
#include <vector>

#include "tools/egntool/batch.h"

// Writes each file's expansion as DIR + base name + ".BMP". Returns the batch exit status.
int RunUnpack(const BatchOptions& options, const std::vector<std::string>& files);
