// Packing any byte string (a BMP file image) into a complete EGN file.
#pragma once

#include <stddef.h>
#include <stdint.h>

// set EGN_SET_AUTO: the parameter set that gives the smallest file.
enum { EGN_SET_AUTO = -1 };
// The parse: the longest match at each position, or the shortest stream the set allows (a few
// per cent smaller, and slower).
enum EGNparse { EGN_PARSE_GREEDY, EGN_PARSE_OPTIMAL };

// Packs length bytes of data with parameter set set (0 to 9, or EGN_SET_AUTO) and the greedy
// parse into a new EGN file, which the caller frees with free(). The header takes the short form
// when length is below 2^24 and longForm is 0, the long form otherwise. Returns 1 with *file and
// *fileLength set; 0, allocating nothing, when set is out of range, length exceeds 0xFFFFFFFF or
// memory runs out. Packing takes about 6 bytes of memory per byte of data besides the file.
int EGNpack(const unsigned char* data, size_t length, int set, int longForm, unsigned char** file,
            size_t* fileLength);

// EGNpack with the parse chosen. EGN_SET_AUTO chooses the set by the optimal parse either way.
int EGNpackParsed(const unsigned char* data, size_t length, int set, int longForm, EGNparse parse,
                  unsigned char** file, size_t* fileLength);
