// Loading an EGN file as the viewer loads it, with the system's messages kept as the reason.
#pragma once

#include <string>

#include "surface/zbimage.h"

// Loads source into image, which must be cleared (all zeros). Returns 0 with *reason set to the
// texts of the messages the system showed when it cannot.
int PictureLoad(const std::string& source, ZBimage* image, std::string* reason);

// Starts a piece of system work whose messages PictureTakeMessages will give: forgets earlier
// messages and clears errno, so that a message carries the OS's reason only for a failure of
// the OS.
void PictureBeginWork();
// The texts of the message boxes the system showed since PictureBeginWork, as one line; each
// followed by the OS's reason when the failure it reports was one of the OS.
std::string PictureTakeMessages();
