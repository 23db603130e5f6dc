// Writing text as a JSON string.
#include "tools/egntool/json_text.h"

#include <stdio.h>

#include "base/utf8.h"

// Turns any bytes into JSON string literals: one walk goes through the text a UTF-8 character at a
// time and escapes as it goes, the same decoder tells whether that walk would lose anything, and a
// hexadecimal form keeps each byte.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  size_t i = 0;
  while (i < text.size()) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    size_t length = Utf8CharacterLength(text.data() + i, text.size() - i, nullptr);
    if (length == 0) {
      // Only one byte is passed over, so decoding resumes at the next: the bytes FF FF give two
      // escapes.
      out += "\\ufffd";
      i++;
    } else if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
      i++;
    } else if (byte < 0x20) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
      i++;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out + "\"";
}

int JsonStringIsExact(const std::string& text) {
  for (size_t i = 0, length; i < text.size(); i += length) {
    length = Utf8CharacterLength(text.data() + i, text.size() - i, nullptr);
    if (length == 0) return 0;
  }
  return 1;
}

std::string JsonHexBytes(const std::string& text) {
  static const char DIGITS[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : text) {
    // Unsigned before the shift, or a negative char would give a negative index; E9 becomes "e9".
    unsigned char byte = static_cast<unsigned char>(c);
    out += DIGITS[byte >> 4];
    out += DIGITS[byte & 0x0F];
  }
  return out + "\"";
}
