// Decoding an .ico file into the image LoadIconA gives: the entry nearest 32 x 32 (the deepest
// of those), as 0xAARRGGBB pixels.
#pragma once

#include <stddef.h>

#include <string>

#include "tools/rc/rc_model.h"

// Fills icon's size and pixels from the .ico bytes. Never reads outside data. Returns 1, or 0
// with the reason in error.
int IcoDecode(const unsigned char* data, size_t size, RcIconResource* icon, std::string* error);
