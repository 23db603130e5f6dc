// User input from the host as the Win32 messages it brings: buttons (with double clicks for
// CS_DBLCLKS classes, WM_MOUSEACTIVATE first on an inactive window), activation, the wheel, keys
// with their repeat flag, drops, menu commands, close, resize.
#include <stdlib.h>

#include "platform/host/host.h"
#include "platform/wm/wm_internal.h"

enum {
  DOUBLE_CLICK_MS = 500,
  DOUBLE_CLICK_DISTANCE = 2,  // pixels either way
  MOUSE_KEY_LEFT = 0x0001,    // MK_LBUTTON in wParam
  MOUSE_KEY_RIGHT = 0x0002,   // MK_RBUTTON
};

// Key message lParam: repeat count 1; bit 30 the key was down before (auto-repeat); bits 30 and
// 31 for a release.
static const uint32_t KEY_REPEAT_ONE = 1;
static const uint32_t KEY_WAS_DOWN = 0x40000000;
static const uint32_t KEY_RELEASED = 0xC0000000;

// The last press that may start a double click; cleared once a double click has been made, so a
// third press is a plain press again.
static struct {
  HWND hwnd;
  int rightButton;
  int x, y;
  uint32_t timeMs;
  int armed;
} lastPress;

static unsigned char keyDown[256];

static LPARAM PointParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                             static_cast<uint32_t>(x & 0xFFFF));
}

static int IsDoubleClick(HWND hwnd, int rightButton, int x, int y, uint32_t timeMs) {
  return lastPress.armed && lastPress.hwnd == hwnd && lastPress.rightButton == rightButton &&
         timeMs - lastPress.timeMs <= DOUBLE_CLICK_MS &&
         abs(x - lastPress.x) <= DOUBLE_CLICK_DISTANCE &&
         abs(y - lastPress.y) <= DOUBLE_CLICK_DISTANCE;
}

// A press on a window that is not the active one asks it first, as Windows does: the answer
// activates it or not, and keeps the press or drops it. Returns 1 when the press goes on.
static int MouseActivate(HWND hwnd, UINT message) {
  if (GetActiveWindow() == hwnd) return 1;
  LPARAM where = static_cast<LPARAM>((static_cast<uint32_t>(message) << 16) | HTCLIENT);
  LRESULT answer = WmCallProc(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(hwnd), where);
  if (WmFindWindow(hwnd) == nullptr) return 0;
  if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) {
    WmSetActiveWindow(hwnd, 1);
    HostActivateWindow(hwnd);
  }
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

void WmInputMouseButton(HWND hwnd, int rightButton, int pressed, int x, int y, uint32_t timeMs) {
  const WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return;
  rightButton = rightButton != 0;
  if (!pressed) {
    WmPost(hwnd, rightButton ? WM_RBUTTONUP : WM_LBUTTONUP, 0, PointParam(x, y), timeMs);
    return;
  }
  UINT message = rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
  int doubleClick = (window->windowClass->wc.style & CS_DBLCLKS) &&
                    IsDoubleClick(hwnd, rightButton, x, y, timeMs);
  if (doubleClick) {
    message = rightButton ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
    lastPress.armed = 0;
  } else {
    lastPress.hwnd = hwnd;
    lastPress.rightButton = rightButton;
    lastPress.x = x;
    lastPress.y = y;
    lastPress.timeMs = timeMs;
    lastPress.armed = 1;
  }
  // A press that activation drops still counts for a double click, as on Windows.
  if (!MouseActivate(hwnd, message)) return;
  WmPost(hwnd, message, rightButton ? MOUSE_KEY_RIGHT : MOUSE_KEY_LEFT, PointParam(x, y), timeMs);
}

void WmInputActivated(HWND hwnd, int active) { WmSetActiveWindow(hwnd, active); }

void WmInputKey(HWND hwnd, UINT virtualKey, int pressed) {
  if (WmFindWindow(hwnd) == nullptr) return;
  unsigned char* down = &keyDown[virtualKey & 0xFF];
  if (pressed) {
    WmPost(hwnd, WM_KEYDOWN, virtualKey,
           static_cast<LPARAM>(KEY_REPEAT_ONE | (*down ? KEY_WAS_DOWN : 0)), 0);
    *down = 1;
  } else {
    WmPost(hwnd, WM_KEYUP, virtualKey, static_cast<LPARAM>(KEY_REPEAT_ONE | KEY_RELEASED), 0);
    *down = 0;
  }
}

// Windows sends the wheel to the window with the focus, the cursor in screen coordinates.
void WmInputMouseWheel(HWND hwnd, int delta, int x, int y) {
  const WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return;
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  int screenX = outer.left + (outer.right - outer.left - client.right) / 2 + x;
  int screenY = outer.bottom - (outer.right - outer.left - client.right) / 2 - client.bottom + y;
  WPARAM wParam = static_cast<WPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16);
  WmPost(hwnd, WM_MOUSEWHEEL, wParam, PointParam(screenX, screenY), 0);
}

void WmInputDropFiles(HWND hwnd, const char* const* paths, int count) {
  const WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr || !window->acceptFiles) return;
  HDROP drop = WmCreateDrop(paths, count);
  if (drop != nullptr && !WmPost(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0, 0))
    DragFinish(drop);
}

int WmInputMenuCommand(HWND hwnd, UINT id) {
  const WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr || WmMenuCommandState(window->menu, id) < 0) return 0;
  return WmPost(hwnd, WM_COMMAND, id, 0, 0);
}

void WmInputClose(HWND hwnd) {
  if (WmFindWindow(hwnd) != nullptr) WmPost(hwnd, WM_CLOSE, 0, 0, 0);
}

void WmInputClientResized(HWND hwnd, int width, int height) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return;
  int outerWidth, outerHeight;
  WmOuterFromClient(window, width, height, &outerWidth, &outerHeight);
  WmResizeWindow(window, outerWidth, outerHeight, 0);
}

void WmInputMenuBarHeight(HWND hwnd, int height) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return;
  int clientWidth = window->surface.width;
  int clientHeight = window->surface.height;
  window->hostMenuBarHeight = height > 0 ? height : 0;
  int outerWidth, outerHeight;
  WmOuterFromClient(window, clientWidth, clientHeight, &outerWidth, &outerHeight);
  window->width = outerWidth;
  window->height = outerHeight;
}

void WmInputFrameExtents(HWND hwnd, int left, int top, int right, int bottom) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return;
  int clientWidth = window->surface.width;
  int clientHeight = window->surface.height;
  window->hostFrameKnown = 1;
  window->hostFrame = RECT{left, top, right, bottom};
  int outerWidth, outerHeight;
  WmOuterFromClient(window, clientWidth, clientHeight, &outerWidth, &outerHeight);
  window->width = outerWidth;
  window->height = outerHeight;
}

void WmInputMenuBarItemWidth(HWND hwnd, int position, int width) {
  const WmWindow* window = WmFindWindow(hwnd);
  if (window != nullptr) WmMenuSetBarItemWidth(window->menu, position, width);
}

void WmResetInput(void) {
  lastPress.armed = 0;
  for (unsigned char& down : keyDown) down = 0;
}
