// Reading EGN files for the egntool subcommands: the header, and the expansion with every check
// that makes a file unfit to expand.
#pragma once

#include <string>
#include <vector>

#include "egn/egn_format.h"

// Reads the file at path and its header (complementing the first four bytes of *file). Returns 0
// with *reason set when it cannot be read or is shorter than its header.
int EgnFileRead(const std::string& path, std::vector<unsigned char>* file, EGNheader* header,
                std::string* reason);

// Expands the stream of file, read by EgnFileRead, into *image (header.size bytes). Returns 0 with
// *reason set for a type other than 0, a set without parameters, a size above the limit, or a
// stream that ends too soon.
int EgnFileExpand(const std::vector<unsigned char>& file, const EGNheader& header,
                  std::vector<unsigned char>* image, std::string* reason);
