// Loading an EGN file as the viewer loads it, with the system's messages kept as the reason.
#pragma once

#include <string>

#include "surface/zbimage.h"

// Loads source into image, which must be cleared (all zeros). Returns 0 with *reason set to the
// texts of the messages the system showed when it cannot.
int PictureLoad(const std::string& source, ZBimage* image, std::string* reason);

// Starts a piece of system work whose messages PictureTakeMessages will give: forgets earlier
// messages.
void PictureBeginWork();
// The texts the system reported since PictureBeginWork, as one line; a failure of the system
// carries the system's reason in its text.
std::string PictureTakeMessages();
