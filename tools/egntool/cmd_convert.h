// egntool convert: EGN files to BMP files, loaded as the viewer loads them and written as its Save
// writes them.
#pragma once

#include <string>
#include <vector>

#include "tools/egntool/batch.h"

// Converts each file. Returns the batch exit status.
int RunConvert(const BatchOptions& options, const std::vector<std::string>& files);
