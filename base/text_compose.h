// Composing texts into fixed buffers: a text that does not fit is cut on a character boundary of
// the ANSI code page, so a double-byte character is never split.
#pragma once

#include <stddef.h>

// Formats printf-style into buffer (bufferSize bytes, terminating zero included).
// Returns 1 when the whole text fitted, 0 when it was cut.
int ComposeText(char* buffer, size_t bufferSize, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Copies at most length bytes of text into buffer, cut the same way. Returns 1 when it all fitted.
int CopyTextPart(char* buffer, size_t bufferSize, const char* text, size_t length);

// The byte length of the character at text (under UTF-8 one well formed, base/utf8.h; a byte that
// starts no whole character is one of its own); 0 at the end of the text.
size_t CharacterLength(const char* text);

// The length of the longest prefix of text's first length bytes that ends on a character boundary.
size_t CharacterBoundary(const char* text, size_t length);
