// Composing texts into fixed buffers, cut on a character boundary of the ANSI code page.
#include "base/text_compose.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "platform/win32.h"

// UTF-8: the last character is kept only when all its bytes are within length. A byte that
// starts no valid sequence (a stray continuation byte) counts as a character of its own.
static size_t Utf8Boundary(const char* text, size_t length) {
  if (length == 0) return 0;
  size_t start = length - 1;
  // A character has at most three continuation bytes (10xxxxxx) after its first byte.
  while (start > 0 && length - 1 - start < 3 && (static_cast<BYTE>(text[start]) & 0xC0) == 0x80) {
    start--;
  }
  BYTE first = static_cast<BYTE>(text[start]);
  size_t characterLength = 1;
  if (first >= 0xC2 && first <= 0xDF) characterLength = 2;
  if (first >= 0xE0 && first <= 0xEF) characterLength = 3;
  if (first >= 0xF0 && first <= 0xF4) characterLength = 4;
  return length - start < characterLength ? start : length;
}

size_t CharacterLength(const char* text) {
  if (text[0] == '\0') return 0;
  BYTE first = static_cast<BYTE>(text[0]);
  if (GetACP() != CP_UTF8) return (IsDBCSLeadByte(first) && text[1] != '\0') ? 2 : 1;
  size_t length = 1;
  if (first >= 0xC2 && first <= 0xDF) length = 2;
  if (first >= 0xE0 && first <= 0xEF) length = 3;
  if (first >= 0xF0 && first <= 0xF4) length = 4;
  for (size_t i = 1; i < length; i++) {
    if ((static_cast<BYTE>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

size_t CharacterBoundary(const char* text, size_t length) {
  if (GetACP() == CP_UTF8) return Utf8Boundary(text, length);
  size_t boundary = 0;
  while (boundary < length) {
    size_t characterLength = 1;
    if (IsDBCSLeadByte(static_cast<BYTE>(text[boundary]))) {
      // Its second byte lies beyond the cut: the character is left out whole.
      if (length - boundary < 2) break;
      // A lead byte before the terminating zero is a byte of its own, not half a character.
      if (text[boundary + 1] != '\0') characterLength = 2;
    }
    boundary += characterLength;
  }
  return boundary;
}

int ComposeText(char* buffer, size_t bufferSize, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int composed = vsnprintf(buffer, bufferSize, format, arguments);
  va_end(arguments);
  if (composed < 0) {
    buffer[0] = '\0';
    return 0;
  }
  if (static_cast<size_t>(composed) < bufferSize) return 1;
  // vsnprintf kept the first bufferSize - 1 bytes; drop a character it kept only half of.
  buffer[CharacterBoundary(buffer, bufferSize - 1)] = '\0';
  return 0;
}

int CopyTextPart(char* buffer, size_t bufferSize, const char* text, size_t length) {
  size_t textLength = strnlen(text, length);
  size_t copied = textLength;
  if (copied > bufferSize - 1) copied = CharacterBoundary(text, bufferSize - 1);
  memcpy(buffer, text, copied);
  buffer[copied] = '\0';
  return copied == textLength;
}
