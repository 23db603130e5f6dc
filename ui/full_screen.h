// The main window over the whole screen of its monitor, without frame and menu, and back.
#pragma once

#include "platform/win32.h"

// Enters full screen, or leaves it for the style, menu and place the window had before.
void ToggleFullScreen(HWND hwnd);
// Leaves full screen; returns 0 when the window was not in it.
int LeaveFullScreen(HWND hwnd);
// For WM_DESTROY: the menu put aside while in full screen goes with the window.
void FullScreenRelease(void);
