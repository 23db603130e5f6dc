// Top-level windows: creation and destruction, showing and the active window, titles, and the
// client surface the software GDI draws on.
#include <stdlib.h>
#include <string.h>

#include "platform/host/host.h"
#include "platform/wm/wm_internal.h"

static WmWindow* windowList;  // oldest first
static uintptr_t lastHandle;
static HWND activeWindow;  // the window the keys go to; null when another program has them

WmWindow* WmFindWindow(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  for (WmWindow* w = windowList; w != nullptr; w = w->next) {
    if (w->handle == hwnd) return w;
  }
  return nullptr;
}

WmWindow* WmFirstWindow(void) { return windowList; }

LRESULT WmCallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return 0;
  return window->windowClass->wc.lpfnWndProc(hwnd, message, wParam, lParam);
}

static char* CopyText(const char* text) {
  if (text == nullptr) text = "";
  size_t size = strlen(text) + 1;
  char* copy = static_cast<char*>(malloc(size));
  if (copy != nullptr) memcpy(copy, text, size);
  return copy;
}

static void Unlink(WmWindow* window) {
  for (WmWindow** link = &windowList; *link != nullptr; link = &(*link)->next) {
    if (*link == window) {
      *link = window->next;
      return;
    }
  }
}

static void FreeWindow(WmWindow* window) {
  WmDestroyMenu(window->menu);
  free(window->surface.pixels);
  free(window->title);
  free(window);
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND, HMENU menu, HINSTANCE, LPVOID) {
  const WmClass* windowClass = WmFindClass(className);
  if (windowClass == nullptr) return nullptr;
  WmWindow* window = static_cast<WmWindow*>(calloc(1, sizeof(WmWindow)));
  if (window == nullptr) return nullptr;
  window->windowClass = windowClass;
  window->style = style;
  window->x = x;
  window->y = y;
  window->width = width > 0 ? width : 0;
  window->height = height > 0 ? height : 0;
  WmTrackSize(window, &window->width, &window->height);
  window->title = CopyText(windowName);
  // The menu exists before WM_CREATE: a procedure may set its check marks there.
  window->menu = menu != nullptr ? menu : WmLoadMenu(windowClass->wc.lpszMenuName);
  int clientWidth, clientHeight;
  WmClientFromOuter(window, window->width, window->height, &clientWidth, &clientHeight);
  // A class menu without a resource leaves the window without a menu; one that could not be
  // built fails the creation.
  int menuFailed =
      window->menu == nullptr && WmFindMenuResource(windowClass->wc.lpszMenuName) != nullptr;
  if (window->title == nullptr || menuFailed ||
      !WmAllocSurface(&window->surface, clientWidth, clientHeight)) {
    FreeWindow(window);
    return nullptr;
  }
  window->handle = reinterpret_cast<HWND>(++lastHandle);
  WmAttachMenu(window->menu, window->handle);
  WmWindow** tail = &windowList;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = window;

  HWND hwnd = window->handle;
  if (WmCallProc(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  window = WmFindWindow(hwnd);
  if (window == nullptr) return nullptr;
  window->announced = 1;
  HostWindowCreated(hwnd);
  return hwnd;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr || window->destroying) return FALSE;
  window->destroying = 1;
  WmCallProc(hwnd, WM_DESTROY, 0, 0);
  WmCallProc(hwnd, WM_NCDESTROY, 0, 0);
  int announced = window->announced;
  if (activeWindow == hwnd) activeWindow = nullptr;
  Unlink(window);
  FreeWindow(window);
  WmDiscardMessages(hwnd);
  if (announced) HostWindowDestroyed(hwnd);
  return TRUE;
}

// A window whose DestroyWindow is under way (this was called from its WM_DESTROY) is left to it.
void WmDestroyAllWindows(void) {
  for (;;) {
    const WmWindow* window = windowList;
    while (window != nullptr && window->destroying) window = window->next;
    if (window == nullptr) return;
    DestroyWindow(window->handle);
  }
}

BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return FALSE;
  BOOL wasVisible = window->visible ? TRUE : FALSE;
  int visible = cmdShow != SW_HIDE;
  if (visible == window->visible) return wasVisible;
  window->visible = visible;
  // Shown as Windows shows a program's window at start, it becomes the active one.
  if (visible && cmdShow != SW_SHOWNOACTIVATE && cmdShow != SW_SHOWMINNOACTIVE &&
      cmdShow != SW_SHOWNA) {
    activeWindow = hwnd;
  }
  if (visible) {
    // A window learns its client size before it is first shown, as on Windows.
    if (!window->sizeSent) {
      WmSendSize(window);
      window = WmFindWindow(hwnd);
      if (window == nullptr) return wasVisible;
    }
    WmInvalidate(window, nullptr, 1);
  }
  HostWindowShown(hwnd, visible);
  return wasVisible;
}

HWND WINAPI GetActiveWindow(void) { return activeWindow; }

void WmSetActiveWindow(HWND hwnd, int active) {
  if (active) {
    if (WmFindWindow(hwnd) != nullptr) activeWindow = hwnd;
  } else if (activeWindow == hwnd) {
    activeWindow = nullptr;
  }
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (WmFindWindow(hwnd) == nullptr) return FALSE;
  return WmCallProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// DefWindowProcA's WM_SETTEXT: the window keeps its own copy and the host shows it.
LRESULT WmStoreTitle(HWND hwnd, const char* text) {
  WmWindow* window = WmFindWindow(hwnd);
  char* copy = CopyText(text);
  if (window == nullptr || copy == nullptr) {
    free(copy);
    return FALSE;
  }
  free(window->title);
  window->title = copy;
  HostWindowTitleChanged(hwnd, copy);
  return TRUE;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int maxCount) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr || text == nullptr || maxCount <= 0) return 0;
  size_t length = strlen(window->title);
  if (length > static_cast<size_t>(maxCount) - 1) length = static_cast<size_t>(maxCount) - 1;
  memcpy(text, window->title, length);
  text[length] = '\0';
  return static_cast<int>(length);
}

GdiSurface* WmClientSurface(HWND hwnd) {
  WmWindow* window = WmFindWindow(hwnd);
  return window != nullptr ? &window->surface : nullptr;
}

void WmSurfaceChanged(HWND hwnd, const RECT* rect) {
  if (WmFindWindow(hwnd) != nullptr) HostSurfaceChanged(hwnd, rect);
}

HICON WmWindowIcon(HWND hwnd) {
  WmWindow* window = WmFindWindow(hwnd);
  return window != nullptr ? window->windowClass->wc.hIcon : nullptr;
}

// Only the style is kept. As on Windows, a new style changes the frame once SetWindowPos is
// called with SWP_FRAMECHANGED; visibility stays with ShowWindow.
LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
  const WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr || index != GWL_STYLE) return 0;
  return static_cast<LONG>(window->style | (window->visible ? WS_VISIBLE : 0));
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr || index != GWL_STYLE) return 0;
  LONG previous = GetWindowLongA(hwnd, index);
  window->style = static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE);
  return previous;
}
