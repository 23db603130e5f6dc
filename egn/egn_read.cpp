// Reading an EGN file header first, bounded by what its picture can use.
#include "egn/egn_read.h"

#include <stdlib.h>
#include <string.h>

#include "base/sizes.h"
#include "platform/win32.h"

// The largest piece one ReadFile call takes.
static const size_t EGN_LARGEST_READ = 1u << 30;

uint64_t EGNlargestStreamUse(uint32_t size) {
  return static_cast<uint64_t>(size) + (static_cast<uint64_t>(size) + 7) / 8;
}

// An open file as a source; a failed read keeps the system's reason.
struct EGNfileSource {
  HANDLE file;
  DWORD error;
};

// Reads from an open file: the source of a file on disk.
static int EGNreadFileBytes(void* context, unsigned char* buffer, size_t length) {
  EGNfileSource* source = static_cast<EGNfileSource*>(context);
  while (length > 0) {
    size_t piece = length < EGN_LARGEST_READ ? length : EGN_LARGEST_READ;
    DWORD got = 0;
    if (!ReadFile(source->file, buffer, static_cast<DWORD>(piece), &got, nullptr)) {
      source->error = GetLastError();
      return 0;
    }
    // A file shorter than it was has no system error to tell.
    if (got != piece) return 0;
    buffer += piece;
    length -= piece;
  }
  return 1;
}

// A folder cannot be opened as a file at all: it is told apart from a missing file here.
static EGNreadEnd EGNopenFailure(const char* path, EGNinput* input) {
  input->systemError = GetLastError();
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return EGN_READ_NOT_REGULAR;
  }
  return EGN_READ_NOT_OPENED;
}

EGNreadEnd EGNreadSource(const EGNsource* source, EGNinput* input) {
  memset(input, 0, sizeof *input);
  input->bytes = nullptr;
  input->fileLength = source->length;
  unsigned char head[EGN_LONG_HEADER_SIZE];
  size_t headLength =
      input->fileLength < sizeof head ? static_cast<size_t>(input->fileLength) : sizeof head;
  if (!source->read(source->context, head, headLength)) return EGN_READ_FAILED;
  // The checks read the header's bytes only; the length tells them how long the stream is.
  size_t checkedLength =
      input->fileLength < SIZE_MAX ? static_cast<size_t>(input->fileLength) : SIZE_MAX;
  input->fault = EGNcheckHeader(head, checkedLength, &input->header);
  if (input->fault != EGN_FAULT_NONE) return EGN_READ_FAULT;

  // Trailing bytes beyond what the picture can use are never read, however many there are.
  uint64_t streamLength = input->fileLength - input->header.streamOffset;
  uint64_t largestUse = EGNlargestStreamUse(input->header.size);
  if (streamLength > largestUse) streamLength = largestUse;
  uint64_t length = input->header.streamOffset + streamLength;
  if (length > SIZE_MAX - EGN_SPARE_BYTES) return EGN_READ_NO_MEMORY;
  // The buffer keeps EGN_SPARE_BYTES after what is read, as the output buffer does; they are never
  // filled from the file, and expansion never reads them (it is bounded by the length).
  unsigned char* bytes =
      static_cast<unsigned char*>(malloc(static_cast<size_t>(length) + EGN_SPARE_BYTES));
  if (bytes == nullptr) return EGN_READ_NO_MEMORY;
  // A stream shorter than the header's eight bytes (a short form with size 0) takes what it uses.
  size_t copied = headLength < length ? headLength : static_cast<size_t>(length);
  memcpy(bytes, head, copied);
  if (!source->read(source->context, bytes + copied, static_cast<size_t>(length) - copied)) {
    free(bytes);
    return EGN_READ_FAILED;
  }
  input->bytes = bytes;
  input->length = static_cast<size_t>(length);
  return EGN_READ_DONE;
}

static EGNreadEnd EGNreadOpened(HANDLE file, EGNinput* input) {
  if (GetFileType(file) != FILE_TYPE_DISK) return EGN_READ_NOT_REGULAR;
  SetLastError(NO_ERROR);
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    input->systemError = GetLastError();
    return EGN_READ_FAILED;
  }
  EGNfileSource opened = {file, NO_ERROR};
  EGNsource source = {static_cast<uint64_t>(high) << 32 | low, EGNreadFileBytes, &opened};
  EGNreadEnd end = EGNreadSource(&source, input);
  input->systemError = opened.error;
  return end;
}

EGNreadEnd EGNreadInput(const char* path, EGNinput* input) {
  memset(input, 0, sizeof *input);
  input->bytes = nullptr;
  input->systemError = NO_ERROR;
  // A path a record could hold only cut short would later name another file: not opened.
  if (strlen(path) >= PATH_BUFFER_SIZE) {
    input->systemError = ERROR_FILENAME_EXCED_RANGE;
    return EGN_READ_NOT_OPENED;
  }
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return EGNopenFailure(path, input);
  EGNreadEnd end = EGNreadOpened(file, input);
  CloseHandle(file);
  return end;
}
