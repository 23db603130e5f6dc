// Reading a whole file, or what is left of a stream, into memory.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "platform/win32.h"

// How reading a whole file ended.
enum FileReadEnd {
  FILE_READ_DONE,
  FILE_READ_NOT_OPENED,   // the file cannot be opened
  FILE_READ_NOT_REGULAR,  // a folder, a device or a pipe
  FILE_READ_FAILED,       // reading failed, or the file's length changed while it was read
  FILE_READ_NO_MEMORY,    // no room for the file
  FILE_READ_TOO_LARGE,    // longer than the caller takes
};

// Reads the whole regular file at path into one new malloc'd buffer of its length, which the
// caller frees: no copy, no growing. A pipe could keep the reader waiting and a device could be
// endless, so only a regular file is read; one longer than largest bytes is refused before any of
// it is read. Returns FILE_READ_DONE with *data and *length set; any other end with nothing
// allocated and *error the system's reason (NO_ERROR when there is none).
FileReadEnd FileReadAll(const char* path, uint64_t largest, unsigned char** data, size_t* length,
                        DWORD* error);

// Reads what is left of stream (a pipe, say) into a new malloc'd buffer. Returns 1 with *data and
// *length set; 0 with nothing allocated and errno set when reading fails or memory runs out.
int FileReadStream(FILE* stream, unsigned char** data, size_t* length);

// FileReadAll into bytes, for the C++ programs around the system. Returns 1 when it was read.
int FileReadBytes(const char* path, std::vector<unsigned char>* bytes);
