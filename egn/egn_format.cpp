// The EGN header and the format's parameter table.
#include "egn/egn_format.h"

enum { EGN_COMPLEMENTED_BYTES = 4 };

const EGNparameters EGN_PARAMETER_SETS[EGN_SET_COUNT] = {
    {12, 3}, {11, 3}, {10, 3}, {9, 3}, {6, 3}, {5, 3}, {6, 2}, {5, 2}, {8, 4}, {7, 4},
};

size_t EGNlongestMatch(int set) {
  const EGNparameters* parameters = &EGN_PARAMETER_SETS[set];
  // The shift leaves the largest value the length field can hold: set 8, {8, 4}, gives 255 + 4 =
  // 259.
  return (0xFFFFu >> parameters->offsetBits) + static_cast<size_t>(parameters->minLength);
}

static uint32_t EGNbigEndian(const unsigned char* bytes, int count) {
  uint32_t value = 0;
  // Bytes 00 01 02 give 0x000102 = 258; a count above 4 would push the first bytes out.
  for (int i = 0; i < count; i++) value = value << 8 | bytes[i];
  return value;
}

int EGNreadHeader(unsigned char* file, size_t length, EGNheader* header) {
  if (length < EGN_SHORT_HEADER_SIZE) return 0;
  for (int i = 0; i < EGN_COMPLEMENTED_BYTES; i++) file[i] = static_cast<unsigned char>(~file[i]);
  header->set = file[0] & 0x0F;
  header->type = file[0] >> 4 & 7;
  header->shortForm = file[0] >> 7;
  if (header->shortForm) {
    header->size = EGNbigEndian(file + 1, 3);
    header->streamOffset = EGN_SHORT_HEADER_SIZE;
    return 1;
  }
  // The form bit can be read only once byte 0 is complemented, so this second length test runs
  // after the buffer has been changed.
  if (length < EGN_LONG_HEADER_SIZE) return 0;
  header->size = EGNbigEndian(file + 4, 4);
  header->streamOffset = EGN_LONG_HEADER_SIZE;
  return 1;
}
