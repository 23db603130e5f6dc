// Composing texts into fixed buffers, cut on a character boundary of the ANSI code page.
#include "base/text_compose.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "base/utf8.h"
#include "platform/win32.h"

size_t CharacterLength(const char* text) {
  if (text[0] == '\0') return 0;
  if (GetACP() != CP_UTF8)
    return (IsDBCSLeadByte(static_cast<BYTE>(text[0])) && text[1] != '\0') ? 2 : 1;
  size_t length = Utf8CharacterLength(text, strnlen(text, 4), nullptr);
  return length != 0 ? length : 1;
}

size_t CharacterBoundary(const char* text, size_t length) {
  int utf8 = GetACP() == CP_UTF8;
  size_t boundary = 0;
  while (boundary < length) {
    const char* at = text + boundary;
    size_t left = length - boundary;
    size_t characterLength = 1;
    if (utf8) {
      // A character that goes on past the cut is left out whole.
      if (Utf8CutShort(at, left)) break;
      size_t whole = Utf8CharacterLength(at, left, nullptr);
      if (whole != 0) characterLength = whole;
    } else if (IsDBCSLeadByte(static_cast<BYTE>(at[0]))) {
      // Its second byte lies beyond the cut: the character is left out whole.
      if (left < 2) break;
      // A lead byte before the terminating zero is a byte of its own, not half a character.
      if (at[1] != '\0') characterLength = 2;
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
