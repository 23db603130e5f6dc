// The default handling of the messages the system passes on: erase with the class brush,
// WM_CLOSE destroys, WM_PAINT validates, WM_SETTEXT keeps the title, a click activates the window
// it lands on.
#include "platform/wm/wm_internal.h"

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      const WmWindow* window = WmFindWindow(hwnd);
      HBRUSH brush = window != nullptr ? window->windowClass->wc.hbrBackground : nullptr;
      if (brush == nullptr) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(hwnd, &paint) != nullptr) EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_SETTEXT:
      return WmStoreTitle(hwnd, reinterpret_cast<const char*>(lParam));
    default:
      return 0;
  }
}
