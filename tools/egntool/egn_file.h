// Reading EGN files for the egntool subcommands: the header and the expansion, checked and
// refused by the system's own checks, in the system's own words.
#pragma once

#include <string>
#include <vector>

#include "egn/egn_check.h"

struct EgnFile {
  std::vector<unsigned char> bytes;  // the file as read, its first four bytes complemented
  EGNheader header;
  EGNfault fault;  // the header's first fault
};

// Reads the file at path and checks its header. Returns 0 with *reason set when it cannot be read
// or is shorter than its header; 1 otherwise, whatever other fault the header has.
int EgnFileRead(const std::string& path, EgnFile* file, std::string* reason);

// Expands file, read from path by EgnFileRead, into *image (header.size bytes). Returns 0 with
// *reason set to the fault's text when the header has a fault or the stream ends too soon.
int EgnFileExpand(const std::string& path, const EgnFile& file, std::vector<unsigned char>* image,
                  std::string* reason);
