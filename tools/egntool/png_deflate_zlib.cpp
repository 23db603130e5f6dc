// The PNG writer's deflater on zlib, where libdeflate is not packaged.
#include <zlib.h>

#include "tools/egntool/png_deflate.h"

// zlib counts in uLong, which is 32 bits on Windows: larger buffers are refused, not cut.
static int PngFitsZlib(size_t length) { return length == static_cast<uLong>(length); }

size_t PngDeflateBound(size_t length) {
  return PngFitsZlib(length) ? compressBound(static_cast<uLong>(length)) : SIZE_MAX;
}

size_t PngDeflate(const unsigned char* data, size_t length, int level, unsigned char* out,
                  size_t room) {
  if (!PngFitsZlib(length) || !PngFitsZlib(room)) return 0;
  uLongf written = static_cast<uLongf>(room);
  if (compress2(out, &written, data, static_cast<uLong>(length), level) != Z_OK) return 0;
  return written;
}

uint32_t PngCrc32(uint32_t crc, const unsigned char* data, size_t length) {
  while (length > 0) {
    uInt part = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
    crc = static_cast<uint32_t>(crc32(crc, data, part));
    data += part;
    length -= part;
  }
  return crc;
}
