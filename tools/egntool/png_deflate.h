// The deflater under the PNG writer: the zlib stream of a whole buffer at once, and the CRC of
// PNG's chunks. libdeflate where it is packaged (several times zlib's speed at the same or better
// ratio); zlib elsewhere.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The most bytes the zlib stream of length bytes can take at any level.
size_t PngDeflateBound(size_t length);
// Writes the zlib stream of data at level (0 to 9) into out, which has room bytes. Returns its
// length; 0 when memory runs out or room is too small.
size_t PngDeflate(const unsigned char* data, size_t length, int level, unsigned char* out,
                  size_t room);
// crc updated with length bytes of data, as PNG's chunks count it (start with 0).
uint32_t PngCrc32(uint32_t crc, const unsigned char* data, size_t length);
