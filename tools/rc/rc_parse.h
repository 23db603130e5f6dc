// Reading a .rc file: MENU (POPUP, MENUITEM, MENUITEM SEPARATOR) and ICON resources,
// #pragma code_page(65001) for UTF-8 text, #define of numbers, #include "file" (relative to the
// including file), #pragma once, LANGUAGE (ignored: one language).
#pragma once

#include <string>
#include <vector>

#include "tools/rc/rc_model.h"

// Reads the .rc file at path. Icon files are found relative to its folder, else in the first of
// searchFolders that holds them (as windres searches its include folders: where the build puts
// icons it makes). Returns 1, or 0 with "path:line: reason" in error.
int RcParseFile(const std::string& path, const std::vector<std::string>& searchFolders,
                RcResources* resources, std::string* error);
