// Whole-file reading: a file into one buffer of its length, a stream into a growing one.
#include "base/file_read.h"

#include <errno.h>
#include <stdlib.h>

// The first buffer of a stream; it doubles whenever it is full.
static const size_t FILE_READ_FIRST_SIZE = 65536;

// The largest piece one ReadFile call takes.
static const size_t FILE_READ_LARGEST_PIECE = 1u << 30;

// Reads length bytes into buffer, and proves that no byte follows them.
static FileReadEnd ReadExactly(HANDLE file, unsigned char* buffer, size_t length, DWORD* error) {
  while (length > 0) {
    size_t piece = length < FILE_READ_LARGEST_PIECE ? length : FILE_READ_LARGEST_PIECE;
    DWORD got = 0;
    if (!ReadFile(file, buffer, static_cast<DWORD>(piece), &got, nullptr)) {
      *error = GetLastError();
      return FILE_READ_FAILED;
    }
    if (got != piece) return FILE_READ_FAILED;  // shorter than it was: no system error to tell
    buffer += piece;
    length -= piece;
  }
  unsigned char beyond;
  DWORD got = 0;
  if (!ReadFile(file, &beyond, 1, &got, nullptr)) {
    *error = GetLastError();
    return FILE_READ_FAILED;
  }
  return got == 0 ? FILE_READ_DONE : FILE_READ_FAILED;
}

static FileReadEnd ReadOpened(HANDLE file, uint64_t largest, unsigned char** data, size_t* length,
                              DWORD* error) {
  if (GetFileType(file) != FILE_TYPE_DISK) return FILE_READ_NOT_REGULAR;
  SetLastError(NO_ERROR);
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    *error = GetLastError();
    return FILE_READ_FAILED;
  }
  uint64_t size = static_cast<uint64_t>(high) << 32 | low;
  if (size > largest || size >= SIZE_MAX) return FILE_READ_TOO_LARGE;
  // One byte more than the file, so that an empty file needs no special case.
  unsigned char* bytes = static_cast<unsigned char*>(malloc(static_cast<size_t>(size) + 1));
  if (bytes == nullptr) return FILE_READ_NO_MEMORY;
  FileReadEnd end = ReadExactly(file, bytes, static_cast<size_t>(size), error);
  if (end != FILE_READ_DONE) {
    free(bytes);
    return end;
  }
  *data = bytes;
  *length = static_cast<size_t>(size);
  return FILE_READ_DONE;
}

// A folder cannot be opened as a file at all: it is told apart from a missing file here.
FileReadEnd FileReadAll(const char* path, uint64_t largest, unsigned char** data, size_t* length,
                        DWORD* error) {
  *error = NO_ERROR;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = GetLastError();
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return FILE_READ_NOT_REGULAR;
    }
    return FILE_READ_NOT_OPENED;
  }
  FileReadEnd end = ReadOpened(file, largest, data, length, error);
  CloseHandle(file);
  return end;
}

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

int FileReadBytes(const char* path, std::vector<unsigned char>* bytes) {
  unsigned char* data;
  size_t length;
  DWORD error;
  if (FileReadAll(path, SIZE_MAX, &data, &length, &error) != FILE_READ_DONE) return 0;
  bytes->assign(data, data + length);
  free(data);
  return 1;
}
