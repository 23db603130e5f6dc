// Composing texts into fixed buffers, cut on a character boundary of the ANSI code page.
#include "base/text_compose.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "platform/win32.h"

size_t CharacterBoundary(const char* text, size_t length) {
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
