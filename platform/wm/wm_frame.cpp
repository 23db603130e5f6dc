// Frame geometry: fixed metrics for border, caption and menu bar that AdjustWindowRect,
// GetWindowRect, GetClientRect and SetWindowPos all agree on, and the tracking sizes that bound
// a window. The metrics are those of Windows' classic frame:
//
//   border      4 px each side with a sizing frame (WS_THICKFRAME), 3 px for a fixed frame
//               (WS_CAPTION without WS_THICKFRAME), none otherwise
//   caption     19 px (WS_CAPTION)
//   menu bar    19 px a line; AdjustWindowRect counts one line, a window as many as its items
//               need at its width (or the height the host reports)
//   a window whose host knows its window manager's frame takes that frame instead
//   tracking    at most the screen and 6 px more on each side (Windows' minimum, 112 x 27, is
//               not applied: a client gets as narrow as asked)
#include <stdlib.h>
#include <string.h>

#include "platform/host/host.h"
#include "platform/wm/wm_internal.h"

enum {
  FRAME_SIZING_BORDER = 4,
  FRAME_FIXED_BORDER = 3,
  FRAME_CAPTION = 19,
  FRAME_MENU_LINE = 19,
  FRAME_MAX_TRACK_MARGIN = 6,
  // The largest client width or height a window gets (Win32's coordinate limit).
  FRAME_CLIENT_LIMIT = 32767,
};

static int BorderWidth(DWORD style) {
  if (style & WS_THICKFRAME) return FRAME_SIZING_BORDER;
  if ((style & WS_CAPTION) == WS_CAPTION) return FRAME_FIXED_BORDER;
  return 0;
}

static int CaptionHeight(DWORD style) {
  return (style & WS_CAPTION) == WS_CAPTION ? FRAME_CAPTION : 0;
}

// The frame around a window's menu bar and client area: the one the host's window manager
// draws, where the host knows it, else Windows' classic one for the style (the caption in top).
static RECT WindowFrame(const WmWindow* window) {
  if (window->hostFrameKnown) return window->hostFrame;
  int border = BorderWidth(window->style);
  return RECT{border, border + CaptionHeight(window->style), border, border};
}

static int MenuBarHeight(const WmWindow* window, int width) {
  if (window->menu == nullptr) return 0;
  if (window->hostMenuBarHeight > 0) return window->hostMenuBarHeight;
  RECT frame = WindowFrame(window);
  return FRAME_MENU_LINE * WmMenuBarLines(window->menu, width - frame.left - frame.right);
}

// The bar's items as laid out at the window's width, in screen coordinates; a bar the host shows
// is one line as high as the host's bar.
BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) {
  const WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr || rect == nullptr || menu == nullptr || menu != window->menu) return FALSE;
  RECT frame = WindowFrame(window);
  WmMenuBarSpot spot;
  if (!WmMenuBarPlace(menu, window->width - frame.left - frame.right, static_cast<int>(item),
                      &spot)) {
    return FALSE;
  }
  int lineHeight = window->hostMenuBarHeight > 0 ? window->hostMenuBarHeight : FRAME_MENU_LINE;
  rect->left = window->x + frame.left + spot.x;
  rect->top = window->y + frame.top + spot.line * lineHeight;
  rect->right = rect->left + spot.width;
  rect->bottom = rect->top + lineHeight;
  return TRUE;
}

static int Clamp(int value, int limit) {
  if (value < 0) return 0;
  return value > limit ? limit : value;
}

void WmClientFromOuter(const WmWindow* window, int width, int height, int* clientWidth,
                       int* clientHeight) {
  RECT frame = WindowFrame(window);
  *clientWidth = Clamp(width - frame.left - frame.right, FRAME_CLIENT_LIMIT);
  *clientHeight =
      Clamp(height - frame.top - frame.bottom - MenuBarHeight(window, width), FRAME_CLIENT_LIMIT);
}

void WmOuterFromClient(const WmWindow* window, int clientWidth, int clientHeight, int* width,
                       int* height) {
  RECT frame = WindowFrame(window);
  *width = Clamp(clientWidth, FRAME_CLIENT_LIMIT) + frame.left + frame.right;
  *height = Clamp(clientHeight, FRAME_CLIENT_LIMIT) + frame.top + frame.bottom +
            MenuBarHeight(window, *width);
}

int WmAllocSurface(GdiSurface* surface, int clientWidth, int clientHeight) {
  size_t count = static_cast<size_t>(clientWidth) * static_cast<size_t>(clientHeight);
  uint32_t* pixels = nullptr;
  if (count > 0) {
    // Black until painted: Windows leaves new pixels undefined, the erase fills them.
    pixels = static_cast<uint32_t*>(calloc(count, sizeof(uint32_t)));
    if (pixels == nullptr) return 0;
  }
  surface->width = clientWidth;
  surface->height = clientHeight;
  surface->pixels = pixels;
  surface->drawn = WmSurfaceChanged;
  return 1;
}

void WmSendSize(WmWindow* window) {
  window->sizeSent = 1;
  uint32_t size = (static_cast<uint32_t>(window->surface.height) << 16) |
                  (static_cast<uint32_t>(window->surface.width) & 0xFFFF);
  WmCallProc(window->handle, WM_SIZE, 0, static_cast<LPARAM>(size));
}

// Moves the pixels both sizes share into the new surface and repaints what the class asks for:
// everything for CS_HREDRAW/CS_VREDRAW in the direction that changed, else the new strips.
static int ResizeSurface(WmWindow* window, int clientWidth, int clientHeight) {
  GdiSurface old = window->surface;
  if (old.width == clientWidth && old.height == clientHeight) return 1;
  if (!WmAllocSurface(&window->surface, clientWidth, clientHeight)) return 0;
  int keepWidth = old.width < clientWidth ? old.width : clientWidth;
  int keepHeight = old.height < clientHeight ? old.height : clientHeight;
  for (int y = 0; y < keepHeight; y++) {
    memcpy(window->surface.pixels + static_cast<size_t>(y) * static_cast<size_t>(clientWidth),
           old.pixels + static_cast<size_t>(y) * static_cast<size_t>(old.width),
           static_cast<size_t>(keepWidth) * sizeof(uint32_t));
  }
  free(old.pixels);
  UINT style = window->windowClass->wc.style;
  if (((style & CS_HREDRAW) && old.width != clientWidth) ||
      ((style & CS_VREDRAW) && old.height != clientHeight)) {
    WmInvalidate(window, nullptr, 1);
  } else {
    RECT right = {keepWidth, 0, clientWidth, clientHeight};
    RECT bottom = {0, keepHeight, clientWidth, clientHeight};
    WmInvalidate(window, &right, 1);
    WmInvalidate(window, &bottom, 1);
  }
  return 1;
}

int WmResizeWindow(WmWindow* window, int width, int height, int tellHost) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (width == window->width && height == window->height) return 1;
  return WmApplyFrame(window, width, height, tellHost);
}

int WmApplyFrame(WmWindow* window, int width, int height, int tellHost) {
  int clientWidth, clientHeight;
  WmClientFromOuter(window, width, height, &clientWidth, &clientHeight);
  if (!ResizeSurface(window, clientWidth, clientHeight)) return 0;
  window->width = width;
  window->height = height;
  if (tellHost) HostWindowGeometryChanged(window->handle);
  WmSendSize(window);
  return 1;
}

// What DefWindowProc's WM_GETMINMAXINFO gives, and SetWindowPos and CreateWindowEx keep to:
// for an overlapped window, or any with a sizing frame, the default maximum tracking size.
void WmTrackSize(const WmWindow* window, int* width, int* height) {
  if ((window->style & WS_POPUP) && !(window->style & WS_THICKFRAME)) return;
  int screenWidth = 0;
  int screenHeight = 0;
  HostScreenSize(&screenWidth, &screenHeight);
  int maxWidth = screenWidth + 2 * FRAME_MAX_TRACK_MARGIN;
  int maxHeight = screenHeight + 2 * FRAME_MAX_TRACK_MARGIN;
  if (*width > maxWidth) *width = maxWidth;
  if (*height > maxHeight) *height = maxHeight;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  if (rect == nullptr) return FALSE;
  int border = BorderWidth(style);
  rect->left -= border;
  rect->right += border;
  rect->top -= border + CaptionHeight(style) + (menu ? FRAME_MENU_LINE : 0);
  rect->bottom += border;
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
  const WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr || rect == nullptr) return FALSE;
  rect->left = window->x;
  rect->top = window->y;
  rect->right = window->x + window->width;
  rect->bottom = window->y + window->height;
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  const WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr || rect == nullptr) return FALSE;
  rect->left = 0;
  rect->top = 0;
  rect->right = window->surface.width;
  rect->bottom = window->surface.height;
  return TRUE;
}

// One window level only: the Z order (insertAfter) has nothing to order.
BOOL WINAPI SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return FALSE;
  if (!(flags & SWP_NOMOVE) && (x != window->x || y != window->y)) {
    window->x = x;
    window->y = y;
    HostWindowGeometryChanged(hwnd);
  }
  if (flags & SWP_NOSIZE) {
    cx = window->width;
    cy = window->height;
  } else {
    WmTrackSize(window, &cx, &cy);
  }
  // A new style or menu gives the same outer size another client area.
  if (flags & SWP_FRAMECHANGED) {
    return WmApplyFrame(window, cx < 0 ? 0 : cx, cy < 0 ? 0 : cy, 1) ? TRUE : FALSE;
  }
  if (flags & SWP_NOSIZE) return TRUE;
  return WmResizeWindow(window, cx, cy, 1) ? TRUE : FALSE;
}

// One monitor, the whole screen, with its top-left corner at the origin; its work area is the
// host's.
static HMONITOR const SCREEN_MONITOR = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(1));

HMONITOR WINAPI MonitorFromWindow(HWND, DWORD) { return SCREEN_MONITOR; }

BOOL WINAPI GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  if (monitor != SCREEN_MONITOR || info == nullptr || info->cbSize < sizeof(MONITORINFO)) {
    return FALSE;
  }
  int width = 0;
  int height = 0;
  HostScreenSize(&width, &height);
  info->rcMonitor = {0, 0, width, height};
  HostWorkArea(&info->rcWork);
  info->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
}
