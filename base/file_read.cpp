// Whole-file reading: one growing buffer, filled straight from the stream.
#include "base/file_read.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

// The first buffer; it doubles whenever it is full.
static const size_t FILE_READ_FIRST_SIZE = 65536;

int FileReadStream(FILE* stream, unsigned char** data, size_t* length) {
  unsigned char* buffer = nullptr;
  size_t capacity = 0;
  size_t used = 0;
  for (;;) {
    if (capacity == used) {
      size_t grown = capacity == 0 ? FILE_READ_FIRST_SIZE : capacity * 2;
      void* larger = grown > capacity ? realloc(buffer, grown) : nullptr;
      if (larger == nullptr) {
        free(buffer);
        errno = ENOMEM;
        return 0;
      }
      buffer = static_cast<unsigned char*>(larger);
      capacity = grown;
    }
    size_t got = fread(buffer + used, 1, capacity - used, stream);
    used += got;
    if (got == 0) break;
  }
  if (ferror(stream)) {
    int error = errno;
    free(buffer);
    errno = error != 0 ? error : EIO;
    return 0;
  }
  *data = buffer;
  *length = used;
  return 1;
}

int FileReadWhole(const char* path, unsigned char** data, size_t* length) {
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return 0;
  int read = FileReadStream(file, data, length);
  int error = errno;
  fclose(file);
  errno = error;
  return read;
}

int FileReadBytes(const char* path, std::vector<unsigned char>* bytes) {
  unsigned char* data;
  size_t length;
  if (!FileReadWhole(path, &data, &length)) return 0;
  bytes->assign(data, data + length);
  free(data);
  return 1;
}
