// Reading a .rc file: MENU (POPUP, MENUITEM, MENUITEM SEPARATOR) and ICON resources,
// #pragma code_page(65001) for UTF-8 text, #define of numbers, #include "file" (relative to the
// including file), #pragma once, LANGUAGE (ignored: one language).
#pragma once

#include <string>

#include "tools/rc/rc_model.h"

// Reads the .rc file at path (icon files are found relative to its folder). Returns 1, or 0
// with "path:line: reason" in error.
int RcParseFile(const std::string& path, RcResources* resources, std::string* error);
