// Reading EGN files for the egntool subcommands: header first and bounded as the loader reads
// them, checked and refused by the system's own checks, in the loader's own words.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "egn/egn_read.h"

struct EgnFile {
  EGNinput input;  // input.bytes is freed by EgnFileRelease
  EGNfault fault;  // the header's first fault
};

// Reads the file at path and checks its header. Returns 0 with *reason set when it cannot be read
// or is shorter than its header; 1 otherwise, whatever other fault the header has. After 1 the
// caller calls EgnFileRelease.
int EgnFileRead(const std::string& path, EgnFile* file, std::string* reason);

void EgnFileRelease(EgnFile* file);

// What the start of the file at path tells of the memory its picture takes, reading only its
// first bytes: the file's length, the size of the BMP file image its header states, and the
// bytes of the picture that image describes (0 when its first bytes describe none).
struct EgnFileSizes {
  uint64_t fileLength, imageSize, pictureBytes;
};
EgnFileSizes EgnFilePeek(const std::string& path);

// Expands file, read from path by EgnFileRead, into *image (header.size bytes). Returns 0 with
// *reason set to the fault's text when the header has a fault or the stream ends too soon.
int EgnFileExpand(const std::string& path, const EgnFile& file, std::vector<unsigned char>* image,
                  std::string* reason);
