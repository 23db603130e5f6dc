// UTF-8 read strictly.
#include "base/utf8.h"

// How many of text's first length bytes follow the pattern of a well-formed character, and in
// *need the bytes its first byte calls for (0 when that byte starts none).
static size_t Utf8Matched(const unsigned char* text, size_t length, size_t* need) {
  *need = 0;
  if (length == 0) return 0;
  unsigned char lead = text[0];
  // The first continuation byte's range is narrower after E0, ED, F0 and F4: that is what keeps
  // out overlong forms, surrogates and values past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) {
    *need = 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    *need = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    *need = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    *need = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  size_t matched = 1;
  while (matched < *need && matched < length) {
    unsigned char next = text[matched];
    if (next < low || next > high) break;
    low = 0x80;
    high = 0xBF;
    matched++;
  }
  return matched;
}

size_t Utf8CharacterLength(const char* text, size_t length, uint32_t* value) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t need = 0;
  if (Utf8Matched(bytes, length, &need) != need || need == 0) return 0;
  if (value != nullptr) {
    uint32_t decoded = need == 1 ? bytes[0] : bytes[0] & (0x7Fu >> need);
    for (size_t k = 1; k < need; k++) decoded = decoded << 6 | (bytes[k] & 0x3Fu);
    *value = decoded;
  }
  return need;
}

int Utf8CutShort(const char* text, size_t length) {
  size_t need = 0;
  size_t matched = Utf8Matched(reinterpret_cast<const unsigned char*>(text), length, &need);
  return length > 0 && matched == length && length < need;
}
