// The EGN file format: its header and the expansion of its LZSS stream into the BMP file image.
// Pure computation on memory: no files, no windows, no messages, no allocation.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum { EGN_SET_COUNT = 10, EGN_SPARE_BYTES = 16 };
enum { EGN_SHORT_HEADER_SIZE = 4, EGN_LONG_HEADER_SIZE = 8 };

// The largest expanded size the programs accept: no picture a 32-bit process could hold is larger,
// and a tiny hostile file must not make a program take gigabytes.
static const uint32_t EGN_LARGEST_SIZE = 1u << 30;

// The format's parameter sets: offset bits b and minimum match length m.
struct EGNparameters {
  int offsetBits;
  int minLength;
};
extern const EGNparameters EGN_PARAMETER_SETS[EGN_SET_COUNT];

// The longest match of set (0 to 9): the largest length field plus the minimum length.
size_t EGNlongestMatch(int set);

struct EGNheader {
  int set;              // bits 0-3 of byte 0: 0 to 15, of which only 0 to 9 have parameters
  int type;             // bits 4-6 of byte 0: only 0 is supported
  int shortForm;        // bit 7 of byte 0: 1 for the 4-byte header, 0 for the 8-byte one
  uint32_t size;        // expanded size in bytes
  size_t streamOffset;  // 4 or 8
};

// Complements bytes 0 to 3 of the file in place and reads its header. Returns 0, reading nothing
// past the file's last byte, when the file is shorter than its header: a file of fewer than 4
// bytes is left untouched; a long-form file of 4 to 7 bytes has had its first 4 complemented.
int EGNreadHeader(unsigned char* file, size_t length, EGNheader* header);

// Expands the stream at src into dst. Never reads outside [src, src + srcLength) and never writes
// outside [dst, dst + size + EGN_SPARE_BYTES), whatever the stream holds. Positions before the
// start of the output read as zero bytes, and a match with offset 0 yields zero bytes.
// Returns 1 when the first size bytes of dst hold the expansion; 0 when the stream runs out before
// size bytes are produced, or set is not 0 to 9.
int EGNexpand(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size,
              int set);
