// egntool pack: any files to EGN files.
#pragma once

#include <string>
#include <vector>

#include "tools/egntool/batch.h"

// Packs each file with parameter set set (0 to 9), in the long form when longForm is 1 or the
// file needs it, as DIR + base name + ".EGN". Returns the batch exit status.
int RunPack(const BatchOptions& options, int set, int longForm,
            const std::vector<std::string>& files);
