// The EGN file format: its header and the expansion of its LZSS stream into the BMP file image.
// Pure computation on memory: no files, no windows, no messages, no allocation.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum { EGN_SET_COUNT = 10, EGN_SPARE_BYTES = 16 };
enum { EGN_SHORT_HEADER_SIZE = 4, EGN_LONG_HEADER_SIZE = 8 };

// Byte 0 of the header (stored complemented, as are bytes 1 to 3): the set in bits 0-3, the type
// in bits 4-6, and bit 7 set for the short form, whose size follows in bytes 1 to 3 big-endian.
// The long form's size is in bytes 4 to 7, big-endian and not complemented.
enum {
  EGN_SET_MASK = 0x0F,
  EGN_TYPE_SHIFT = 4,
  EGN_TYPE_MASK = 0x07,
  EGN_SHORT_FORM_BIT = 0x80,
  EGN_COMPLEMENTED_BYTES = 4,
};
// Sizes from this one up need the long form.
static const uint32_t EGN_SHORT_SIZE_LIMIT = 1u << 24;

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

// Writes the header of a type-0 file of size expanded bytes and parameter set set at file, in the
// long form when longForm is not 0 (it must be for sizes of EGN_SHORT_SIZE_LIMIT and above).
// Returns the header's length: EGN_SHORT_HEADER_SIZE or EGN_LONG_HEADER_SIZE.
size_t EGNwriteHeader(unsigned char* file, uint32_t size, int set, int longForm);

// Expands the stream at src into dst. Never reads outside [src, src + srcLength) and never writes
// outside [dst, dst + size + EGN_SPARE_BYTES), whatever the stream holds. Positions before the
// start of the output read as zero bytes, and a match with offset 0 yields zero bytes.
// Returns 1 when the first size bytes of dst hold the expansion; 0 when the stream runs out before
// size bytes are produced, or set is not 0 to 9.
int EGNexpand(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size,
              int set);
