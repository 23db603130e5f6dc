// The display host behind the layer: headless for tests and egntool, GTK 3 for the desktop.
// Exactly one host is linked into a program. The first half of this file is what a host
// implements (Host*); the second half is what the window manager offers a host (Wm*).
//
// A host never calls window procedures itself: user input goes through the WmInput* functions,
// which queue or send the Win32 messages as Windows would. The window manager owns every
// window's geometry and its client surface (0x00RRGGBB, see gdi_internal.h); the host shows that
// surface and mirrors the title, the menu bar and the icon.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

// ---- Implemented by the host ------------------------------------------------------------------

// Called by the layer's main before WinMain: takes the host's own options out of the arguments.
// Returns 1 when the host can go on, 0 to end the program with exit code 1. Opens no display, so
// a program can answer --help without one.
int HostInit(int* argc, char*** argv);
// Called once, before the first window class is registered: opens the display. Without one the
// host says so on standard error and ends the program with exit code 1, as gtk_init does; nothing
// of the program's exists yet to be cleaned up.
void HostStart(void);

// Shows a modal message box and returns the button chosen (IDOK). A host with a display runs a
// nested loop and calls WmPaintWindows from it, so the windows keep repainting.
int HostMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Window life cycle. Created: after WM_CREATE succeeded; the menu (WmMenuGetItem), the icon
// (WmWindowIcon), the title (GetWindowTextA) and the geometry can be read. Destroyed: after
// WM_NCDESTROY; the handle is invalid when this is called.
void HostWindowCreated(HWND hwnd);
void HostWindowDestroyed(HWND hwnd);
void HostWindowShown(HWND hwnd, int visible);
// The window's position, outer size or client size changed (GetWindowRect, GetClientRect).
// Not called for a change the host itself reported through WmInputClientResized.
void HostWindowGeometryChanged(HWND hwnd);
void HostWindowTitleChanged(HWND hwnd, const char* title);
// A click made the window the active one (WM_MOUSEACTIVATE): bring it to the front with the keys.
void HostActivateWindow(HWND hwnd);
// A check mark in the window's menu changed: re-read the items with WmMenuGetItem.
void HostWindowMenuChanged(HWND hwnd);
// The pixels of rect (client coordinates) of the window's client surface were drawn.
void HostSurfaceChanged(HWND hwnd, const RECT* rect);

// What an open or save dialog asks the host for. The strings are the caller's, valid during the
// call; filter is the OPENFILENAMEA list of text/pattern pairs, each zero-terminated, ended by
// an empty string (may be null).
struct HostFileRequest {
  int save;
  HWND owner;
  DWORD structSize;
  const char* title;
  const char* filter;
  DWORD filterIndex;
  const char* initialFile;
  const char* defExt;
  DWORD flags;
};
// Runs the dialog modally (windows keep repainting, as for HostMessageBox). Returns the chosen
// path in a malloc'd string that the layer frees, or null for Cancel. The layer, not the host,
// applies the default extension, the path checks and the caller's buffer size.
char* HostFileDialog(const HostFileRequest* request);
// OFN_OVERWRITEPROMPT: path exists; returns 1 to overwrite it, 0 to give up. title is the save
// dialog's (may be null). A host with a display asks already while its dialog is open, about the
// path WmPathWithDefaultExtension gives, so that No goes back to the dialog as on Windows.
int HostConfirmOverwrite(HWND owner, const char* title, const char* path);

// The size of the whole screen (all monitors together), which bounds a window's size.
void HostScreenSize(int* width, int* height);
// The part of the screen that windows may take: the screen less the desktop's panels.
void HostWorkArea(RECT* area);

// Called by GetMessageA when the queue is empty and no window needs painting. Blocks until the
// host has delivered input through WmInput* (or something else happened that may have queued
// messages) and returns 1; returns 0 when no input will ever come (the headless host). On 0 the
// layer ends the session: it destroys every window and GetMessageA returns 0.
int HostWaitForInput(void);

// ---- Implemented by the window manager, for hosts ---------------------------------------------

// The instance handle the entry passes to WinMain (a non-null pseudo handle of the program).
HINSTANCE WmModuleInstance(void);

// User input. Each queues the message(s) Windows would post, except where noted.
// A press (pressed 1) or release (0) of the left (rightButton 0) or right button at client
// coordinates x, y; timeMs is the host's event time. A second press of the same button within
// 500 ms and 2 pixels arrives as WM_xBUTTONDBLCLK, but only for CS_DBLCLKS classes. A press on a
// window that is not the active one is first sent as WM_MOUSEACTIVATE (HTCLIENT), whose answer
// may activate the window and may drop the press; its release still comes, and a dropped press
// still starts a double click.
void WmInputMouseButton(HWND hwnd, int rightButton, int pressed, int x, int y, uint32_t timeMs);
// The window system made the window the active one (active 1: it gets the keys) or another one
// (0). A window shown with ShowWindow is active until the host says otherwise.
void WmInputActivated(HWND hwnd, int active);
// The wheel turned by delta (WHEEL_DELTA a notch, positive away from the user) with the cursor
// at client coordinates x, y: WM_MOUSEWHEEL.
void WmInputMouseWheel(HWND hwnd, int delta, int x, int y);
// One call per press or auto-repeat (pressed 1: WM_KEYDOWN), one per release (0: WM_KEYUP).
void WmInputKey(HWND hwnd, UINT virtualKey, int pressed);
// Files dropped on the window, listed in this order: WM_DROPFILES when the window accepts
// files (DragAcceptFiles), nothing otherwise. The paths are copied.
void WmInputDropFiles(HWND hwnd, const char* const* paths, int count);
// The user chose a command item of the window's menu: WM_COMMAND with wParam = id, lParam 0.
// Returns 0 (and queues nothing) when the menu has no such command item.
int WmInputMenuCommand(HWND hwnd, UINT id);
// The close box: WM_CLOSE.
void WmInputClose(HWND hwnd);
// The user resized the window; width and height are the new client size. WM_SIZE is sent at
// once and the client area repainted as the class asks.
void WmInputClientResized(HWND hwnd, int width, int height);
// The real height of the window's menu bar, where the host knows it (a GTK menu bar); 0 goes
// back to the layer's own estimate. The window keeps its client size; its outer height follows.
void WmInputMenuBarHeight(HWND hwnd, int height);

// The frame the window system draws around the window (its title bar in top), where the host
// knows it: the layer's window and its work area then count that frame instead of Windows'. The
// window keeps its client size; its outer size follows.
void WmInputFrameExtents(HWND hwnd, int left, int top, int right, int bottom);
// The width of the menu-bar item at position as the host shows it, so that the layer lays the bar
// out (GetMenuItemRect) as it is seen.
void WmInputMenuBarItemWidth(HWND hwnd, int position, int width);

// Sends WM_PAINT to every visible window that needs painting. Hosts call it from the nested
// loops of modal dialogs and message boxes.
void WmPaintWindows(void);

// The path a file dialog takes for chosen: defExt (may be null or "") appended after a dot when
// the file name has no extension. malloc'd; null when memory ran out.
char* WmPathWithDefaultExtension(const char* chosen, const char* defExt);

// The window's menu bar, for a host to build its own: items of a menu by position (0-based).
struct WmMenuEntry {
  const char* text;  // UTF-8 (the ANSI code page of this layer); "" for a separator
  UINT id;           // the command; 0 for a separator or a popup
  int separator;
  int checked;
  HMENU popup;  // the popup this item opens, or null for a command item or a separator
};
// Returns 1 and fills entry when position is an item of menu, else 0.
int WmMenuGetItem(HMENU menu, int position, WmMenuEntry* entry);

// The window's icon (the class's hIcon), or null.
HICON WmWindowIcon(HWND hwnd);
// The icon's image: 0xAARRGGBB pixels, top row first. Returns 0 for an icon without pixels (the
// stock cursor).
int WmIconImage(HICON icon, int* width, int* height, const uint32_t** pixels);
