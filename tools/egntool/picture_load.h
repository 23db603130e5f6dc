// Loading an EGN file as the viewer loads it, with the system's messages kept as the reason.
#pragma once

#include <string>

#include "surface/zbimage.h"

// Loads source into image, which must be cleared (all zeros). Returns 0 with *reason set to the
// texts of the messages the system showed when it cannot.
int PictureLoad(const std::string& source, ZBimage* image, std::string* reason);

// The texts of the message boxes the system showed since the last call, as one line.
std::string PictureTakeMessages();
