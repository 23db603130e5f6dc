// Little-endian fields of the file formats, read from bytes in memory.
#pragma once

#include <stdint.h>

inline uint32_t ReadLE16(const unsigned char* at) {
  return static_cast<uint32_t>(at[0] | at[1] << 8);
}

inline uint32_t ReadLE32(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}
