// Full screen as Win32 programs make it: the frame and the menu taken away, the window given the
// monitor's rectangle; leaving puts back the style, the menu and the rectangle it had.
#include "ui/full_screen.h"

#include "ui/paint.h"

// Filled on entering and read back on leaving; menu is non-null only while it is detached from the
// window.
static struct {
  LONG style;
  HMENU menu;
  RECT outer;
} windowed;

static void EnterFullScreen(HWND hwnd) {
  MONITORINFO monitor;
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  windowed.style = GetWindowLongA(hwnd, GWL_STYLE);
  windowed.menu = GetMenu(hwnd);
  GetWindowRect(hwnd, &windowed.outer);
  // Set before the menu and size change, so a paint they cause already centres the picture.
  fullScreen = 1;
  SetMenu(hwnd, nullptr);
  DWORD style = (static_cast<DWORD>(windowed.style) & ~static_cast<DWORD>(WS_OVERLAPPEDWINDOW)) |
                static_cast<DWORD>(WS_POPUP);
  SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style));
  const RECT* screen = &monitor.rcMonitor;
  // SWP_FRAMECHANGED makes Windows recompute the frame for the new style, which SetWindowLongA
  // alone does not do.
  SetWindowPos(hwnd, HWND_TOP, screen->left, screen->top, screen->right - screen->left,
               screen->bottom - screen->top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  InvalidateRect(hwnd, nullptr, TRUE);
}

int LeaveFullScreen(HWND hwnd) {
  if (!fullScreen) return 0;
  fullScreen = 0;
  SetWindowLongA(hwnd, GWL_STYLE, windowed.style);
  SetMenu(hwnd, windowed.menu);
  // The window owns the menu again and destroys it with itself; a handle kept here would be
  // destroyed twice.
  windowed.menu = nullptr;
  const RECT* outer = &windowed.outer;
  SetWindowPos(hwnd, nullptr, outer->left, outer->top, outer->right - outer->left,
               outer->bottom - outer->top, SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 1;
}

void ToggleFullScreen(HWND hwnd) {
  if (!LeaveFullScreen(hwnd)) EnterFullScreen(hwnd);
}

void FullScreenRelease(void) {
  // Windows destroys just an attached menu with its window, so one detached by full screen must be
  // destroyed here.
  if (windowed.menu != nullptr) DestroyMenu(windowed.menu);
  windowed.menu = nullptr;
  fullScreen = 0;
}
