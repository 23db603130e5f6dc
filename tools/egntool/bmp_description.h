// egntool info's description of a BMP file image: what its headers say, and whether the viewer
// shows it, with the intake's reason when it does not.
#pragma once

#include <stddef.h>

#include <string>

// ", BMP 127x64, 8 bits, RLE8, Windows header (40 bytes), viewable", or as far as the headers
// go, ending ", not viewable: " and the intake's reason; ", not a BMP image, not viewable: ..."
// for bytes that are none.
std::string BmpDescriptionText(const unsigned char* bmp, size_t length);

// The same as JSON members: ",\"bmp\":{...},\"viewable\":true", with a "refusal" member when it is
// false; "bmp" is null for bytes that are no BMP image, and a field the headers do not hold is
// null.
std::string BmpDescriptionJson(const unsigned char* bmp, size_t length);
