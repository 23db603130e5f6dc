// The checks that make an EGN file unfit to show, and their texts.
#include "egn/egn_check.h"

#include <string.h>

#include "base/text_compose.h"

// The most a stream of streamLength bytes can expand to: every item a match of the set's longest
// length, each taking at least two bytes.
static uint64_t EGNlargestExpansion(size_t streamLength, int set) {
  return (static_cast<uint64_t>(streamLength) / 2 + 1) * EGNlongestMatch(set);
}

EGNfault EGNcheckHeader(unsigned char* file, size_t length, EGNheader* header) {
  memset(header, 0, sizeof *header);
  if (!EGNreadHeader(file, length, header)) return EGN_FAULT_SHORT;
  if (header->type != 0) return EGN_FAULT_TYPE;
  if (header->set >= EGN_SET_COUNT) return EGN_FAULT_SET;
  if (header->size > EGN_LARGEST_SIZE) return EGN_FAULT_SIZE;
  // A stream that cannot hold the picture is refused before a buffer of its size is taken: a tiny
  // damaged file must not make a program take and clear a gigabyte.
  if (header->size > EGNlargestExpansion(length - header->streamOffset, header->set)) {
    return EGN_FAULT_STREAM;
  }
  return EGN_FAULT_NONE;
}

EGNfault EGNexpandFile(const unsigned char* file, size_t length, const EGNheader* header,
                       unsigned char* output) {
  if (!EGNexpand(file + header->streamOffset, length - header->streamOffset, output, header->size,
                 header->set)) {
    return EGN_FAULT_STREAM;
  }
  return EGN_FAULT_NONE;
}

// One literal format per fault, so the compiler checks each against its arguments.
int EGNcomposeFault(char* buffer, size_t bufferSize, EGNfault fault, const char* path,
                    const EGNheader* header) {
  switch (fault) {
    case EGN_FAULT_SHORT:
      return ComposeText(buffer, bufferSize,
                         "%s is too short to be an EGN file; it is damaged or of another kind.",
                         path);
    case EGN_FAULT_TYPE:
      return ComposeText(buffer, bufferSize, "%s is not support type(%x)", path,
                         static_cast<unsigned>(header->type));
    case EGN_FAULT_SET:
      return ComposeText(buffer, bufferSize,
                         "%s names an unknown compression setting (%d); the file is damaged.", path,
                         header->set);
    case EGN_FAULT_SIZE:
      return ComposeText(buffer, bufferSize,
                         "%s would expand to %lu bytes, more than the %lu a picture may take.",
                         path, static_cast<unsigned long>(header->size),
                         static_cast<unsigned long>(EGN_LARGEST_SIZE));
    case EGN_FAULT_STREAM:
      return ComposeText(
          buffer, bufferSize,
          "%s ends before its picture is complete; the file is damaged or cut short.", path);
    case EGN_FAULT_NONE:
      break;
  }
  buffer[0] = '\0';
  return 1;
}
