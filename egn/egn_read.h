// Reading an EGN file for expansion, header first: only a regular file is read, a refused header
// costs no more than its own bytes, and no more of the stream is read than size bytes can use.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "egn/egn_check.h"
#include "platform/win32.h"

// How reading ended.
enum EGNreadEnd {
  EGN_READ_DONE,
  EGN_READ_NOT_OPENED,   // the file cannot be opened
  EGN_READ_NOT_REGULAR,  // a folder, a device or a pipe
  EGN_READ_FAILED,       // reading failed or gave fewer bytes than the file's length
  EGN_READ_NO_MEMORY,    // no room for what must be read
  EGN_READ_FAULT,        // the header's fault, in fault; nothing of the stream was read
};

struct EGNinput {
  unsigned char* bytes;  // EGN_READ_DONE: a malloc'd buffer of length + EGN_SPARE_BYTES bytes
  size_t length;         // the header and the part of the stream read, first four complemented
  uint64_t fileLength;   // the whole file's length
  EGNheader header;      // as far as it could be read
  EGNfault fault;
  DWORD systemError;  // the failed call's last error; NO_ERROR when the system gave no reason
};

// The most of a stream that an expansion of size bytes can use: every item a literal, one byte
// each, and a flag byte for every eight.
uint64_t EGNlargestStreamUse(uint32_t size);

// Where an EGN file's bytes come from when it is not a file on disk (a shell stream, memory): its
// whole length, and read, which fills buffer with the next length bytes in order and returns 1, or
// returns 0 when it cannot give all of them.
struct EGNsource {
  uint64_t length;
  int (*read)(void* context, unsigned char* buffer, size_t length);
  void* context;
};

// Reads an EGN file from source as EGNreadInput reads one from disk: header first, never more of
// the stream than the picture can use. Never gives EGN_READ_NOT_OPENED or EGN_READ_NOT_REGULAR.
EGNreadEnd EGNreadSource(const EGNsource* source, EGNinput* input);

// Reads the EGN file at path; a path too long for a path buffer is not opened. With EGN_READ_DONE
// the caller frees input->bytes; with any other end nothing is left allocated, and input->header
// and input->fileLength hold what was found.
EGNreadEnd EGNreadInput(const char* path, EGNinput* input);
