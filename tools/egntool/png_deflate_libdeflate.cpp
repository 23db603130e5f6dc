// The PNG writer's deflater on libdeflate.
#include <libdeflate.h>

#include "tools/egntool/png_deflate.h"

size_t PngDeflateBound(size_t length) {
  // The bound does not depend on the compressor's level; a null compressor asks for any level.
  return libdeflate_zlib_compress_bound(nullptr, length);
}

size_t PngDeflate(const unsigned char* data, size_t length, int level, unsigned char* out,
                  size_t room) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  if (compressor == nullptr) return 0;
  size_t written = libdeflate_zlib_compress(compressor, data, length, out, room);
  libdeflate_free_compressor(compressor);
  return written;
}

uint32_t PngCrc32(uint32_t crc, const unsigned char* data, size_t length) {
  return libdeflate_crc32(crc, data, length);
}
