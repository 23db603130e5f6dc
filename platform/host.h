// The display host behind the layer: headless for tests and egntool, GTK 3 for the desktop.
// The layer calls these; exactly one host is linked into a program.
#pragma once

#include "platform/win32.h"

// Shows a modal message box and returns the button chosen (IDOK).
int HostMessageBox(HWND owner, const char* text, const char* caption, UINT type);
