// The program's one window: its class, its menu commands, and the handling of user actions.
#pragma once

#include "surface/zbimage.h"

enum {
  IDM_QUIT = 101,
  IDM_LOAD = 104,
  IDM_SYNC = 200,
  IDM_FIT_SHRINK = 205,
  IDM_FIT_ALWAYS = 206,
  IDM_FIT_NONE = 207,
  IDM_SAVE = 300,
  IDM_QUICKSAVE = 400,
};

extern ZBimage currentImage;
// The path last chosen in the open dialog or dropped on the window.
extern char openPath[PATH_BUFFER_SIZE];

// Registers the class (when prevInstance is null), creates and shows the main window with a
// 640 x 480 client area. Returns the window, or null when registration or creation failed.
HWND CreateMainWindow(HINSTANCE instance, HINSTANCE prevInstance, int cmdShow);
// Runs the message loop until WM_QUIT and returns its exit code.
int RunMessageLoop(void);

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void UpdateOptionMenu(HWND hwnd);
