// UTF-8 read strictly, as Unicode defines it well formed: no overlong form, no surrogate, nothing
// past U+10FFFF. Pure: never reports, never reads past the length bytes it is given.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The byte length (1 to 4) of the well-formed character that starts text's first length bytes,
// with its value in *value when value is not null; 0 when they start none: no bytes, a byte that
// starts no character, a stray continuation byte, an overlong form, a surrogate, a value past
// U+10FFFF, or a character that goes on past length.
size_t Utf8CharacterLength(const char* text, size_t length, uint32_t* value);

// 1 when text's first length bytes (at least one) begin a well-formed character that goes on past
// them: a cut at length would split it.
int Utf8CutShort(const char* text, size_t length);
