// egntool pack: any files to EGN files.
#pragma once

#include <string>
#include <vector>

#include "egn/pack/egn_pack.h"
#include "tools/egntool/batch.h"

// Packs each file with parameter set set (0 to 9, or EGN_SET_AUTO: the one that packs it
// smallest) and parse, in the long form when longForm is 1 or the file needs it, as DIR + base
// name + ".EGN". Returns the batch exit status.
int RunPack(const BatchOptions& options, int set, int longForm, EGNparse parse,
            const std::vector<std::string>& files);
