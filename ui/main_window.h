// The program's one window: its class, its menu commands, and the handling of user actions.
#pragma once

#include "base/sizes.h"
#include "surface/zbimage.h"
#include "ui/menu_commands.h"

extern ZBimage currentImage;
// The path last chosen in the open dialog or dropped on the window.
extern char openPath[PATH_BUFFER_SIZE];

// Registers the class (when prevInstance is null), creates and shows the main window with a
// 640 x 480 client area. Returns the window, or null when registration or creation failed.
HWND CreateMainWindow(HINSTANCE instance, HINSTANCE prevInstance, int cmdShow);
// Runs the message loop until WM_QUIT and returns its exit code.
int RunMessageLoop(void);

// Shows the next picture of the queue; the window is fitted and painted when one was shown.
void ShowNextImage(HWND hwnd, int advance);

// The window procedure: the menu commands, the keys (Space, Right, Page Down and Enter step on;
// Backspace, Left and Page Up go back; S and E save; F11 and F full screen; Q and Escape quit),
// both mouse buttons, the wheel, dropped files, painting, and the release of the image, the queue
// and the history when the window goes.
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sets the Option menu's check marks from syncWindowSize and fitMode.
void UpdateOptionMenu(HWND hwnd);
