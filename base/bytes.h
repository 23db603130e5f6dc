// Little-endian fields of the file formats, read from and written to bytes in memory.
#pragma once

#include <stdint.h>

inline uint32_t ReadLE16(const unsigned char* at) {
  return static_cast<uint32_t>(at[0] | at[1] << 8);
}

inline uint32_t ReadLE32(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline void WriteLE16(unsigned char* at, uint32_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

inline void WriteLE32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; i++) at[i] = static_cast<unsigned char>(value >> (8 * i));
}
