// The progress line of a batch on a terminal: one row, never wider than the terminal.
#pragma once

#include <stddef.h>

#include <string>

// prefix followed by name, fitted into columns terminal columns: when too wide, the middle of name
// gives way to "..." (the start and the end of a path say the most), never inside a UTF-8
// character. name is shown as ShownText shows it, so that it cannot move the cursor.
std::string ProgressFit(const std::string& prefix, const std::string& name, size_t columns);
