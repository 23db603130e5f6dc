// Filling the common dialog structure that the open and the save dialog share.
#pragma once

#include "platform/win32.h"

// Fills dialog for owner with the filter pairs, the file buffer (PATH_BUFFER_SIZE bytes, its
// content the initial name), the title, the flags and the default extension; every other field is
// zero.
void FileDialogSetup(OPENFILENAMEA* dialog, HWND owner, const char* filter, char* file,
                     const char* title, DWORD flags, const char* defaultExtension);
