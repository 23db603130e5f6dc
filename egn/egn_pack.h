// Packing any byte string (a BMP file image) into a complete EGN file.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Packs length bytes of data with parameter set set (0 to 9) into a new EGN file, which the
// caller frees with free(). The header takes the short form when length is below 2^24 and
// longForm is 0, the long form otherwise. Returns 1 with *file and *fileLength set; 0, allocating
// nothing, when set is out of range, length exceeds 0xFFFFFFFF or memory runs out.
int EGNpack(const unsigned char* data, size_t length, int set, int longForm, unsigned char** file,
            size_t* fileLength);
