// Save, with its dialog, and Quick save, which writes under the composed path at once.
#pragma once

#include "base/sizes.h"
#include "surface/zbimage.h"

// The last output path; empty until the first save.
extern char savePath[PATH_BUFFER_SIZE];

// Proposes the folder of savePath (at first that of the last file opened) with the image's base
// name and ".BMP" in the save dialog and, on OK, writes the image there and shows
// "%s is saved." in the title. Does nothing without an image; a failed write has been reported.
void SaveImage(HWND hwnd, ZBimage* image);
// Writes under that composed path at once, without a dialog; before the first save it is Save.
void QuickSaveImage(HWND hwnd, ZBimage* image);
