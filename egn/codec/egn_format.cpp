// The EGN header and the format's parameter table.
#include "egn/codec/egn_format.h"

// Indexed by the header's set number, so the order of the entries is part of the format. Set 0,
// {12, 3}, splits a 16-bit match word into 12 offset bits and 4 length bits.
const EGNparameters EGN_PARAMETER_SETS[EGN_SET_COUNT] = {
    {12, 3}, {11, 3}, {10, 3}, {9, 3}, {6, 3}, {5, 3}, {6, 2}, {5, 2}, {8, 4}, {7, 4},
};

size_t EGNlongestMatch(int set) {
  const EGNparameters* parameters = &EGN_PARAMETER_SETS[set];
  // The index is not range-checked, and a header can carry 10 to 15, so callers must refuse those
  // first. Set 5 gives 2047 + 3 = 2050.
  return (0xFFFFu >> parameters->offsetBits) + static_cast<size_t>(parameters->minLength);
}

static uint32_t EGNbigEndian(const unsigned char* bytes, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; i++) value = value << 8 | bytes[i];
  return value;
}

int EGNreadHeader(unsigned char* file, size_t length, EGNheader* header) {
  if (length < EGN_SHORT_HEADER_SIZE) return 0;
  // A second call on the same buffer would flip these bytes back and misread the header.
  for (int i = 0; i < EGN_COMPLEMENTED_BYTES; i++) file[i] = static_cast<unsigned char>(~file[i]);
  header->set = file[0] & EGN_SET_MASK;
  header->type = file[0] >> EGN_TYPE_SHIFT & EGN_TYPE_MASK;
  header->shortForm = (file[0] & EGN_SHORT_FORM_BIT) != 0;
  if (header->shortForm) {
    header->size = EGNbigEndian(file + 1, EGN_SHORT_HEADER_SIZE - 1);
    header->streamOffset = EGN_SHORT_HEADER_SIZE;
    return 1;
  }
  if (length < EGN_LONG_HEADER_SIZE) return 0;
  header->size = EGNbigEndian(file + EGN_SHORT_HEADER_SIZE, 4);
  header->streamOffset = EGN_LONG_HEADER_SIZE;
  return 1;
}

static void EGNputBigEndian(unsigned char* bytes, uint32_t value, int count) {
  for (int i = 0; i < count; i++) {
    // With count 3 the shifts are 16, 8 and 0, so bits 24 and up are dropped silently.
    bytes[i] = static_cast<unsigned char>(value >> (8 * (count - 1 - i)));
  }
}

size_t EGNwriteHeader(unsigned char* file, uint32_t size, int set, int longForm) {
  unsigned first = static_cast<unsigned>(set) & EGN_SET_MASK;
  size_t length = EGN_LONG_HEADER_SIZE;
  if (longForm) {
    EGNputBigEndian(file + 1, 0, EGN_SHORT_HEADER_SIZE - 1);
    EGNputBigEndian(file + EGN_SHORT_HEADER_SIZE, size, 4);
  } else {
    first |= EGN_SHORT_FORM_BIT;
    EGNputBigEndian(file + 1, size, EGN_SHORT_HEADER_SIZE - 1);
    length = EGN_SHORT_HEADER_SIZE;
  }
  file[0] = static_cast<unsigned char>(first);
  // Comes last because all four bytes need their plain values first; a long form's size bytes stay
  // as written.
  for (int i = 0; i < EGN_COMPLEMENTED_BYTES; i++) file[i] = static_cast<unsigned char>(~file[i]);
  return length;
}
