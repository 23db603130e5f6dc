// Save, with its dialog, and Quick save, which writes under the composed path at once.
#pragma once

#include "surface/zbimage.h"

// The last output path; empty until the first save.
extern char savePath[PATH_BUFFER_SIZE];

void SaveImage(HWND hwnd, ZBimage* image);
void QuickSaveImage(HWND hwnd, ZBimage* image);
