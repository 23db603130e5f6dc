// Folder arguments of the commands that read EGN files: a folder stands for its EGN files as it
// does in the viewer, with -r those of its subfolders as well.
#pragma once

#include <string>
#include <vector>

// Replaces each folder among files by its EGN files, in place. A folder that holds none is said
// on standard error. Returns 0 after saying that memory ran out.
int ExpandFolderArguments(std::vector<std::string>* files, int withSubfolders);
