// Whole-file reading and writing for the egntool subcommands. Writes go through a temporary file
// beside the target, so an existing file is replaced only by a complete one.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

// Reads the whole file at path. Returns 0 with *reason set when it cannot be read.
int ReadWholeFile(const std::string& path, std::vector<unsigned char>* data, std::string* reason);

// Writes length bytes as the file at path, replacing it only once all are written. Returns 0 with
// *reason set, the target untouched, on failure.
int WriteWholeFile(const std::string& path, const unsigned char* data, size_t length,
                   std::string* reason);
