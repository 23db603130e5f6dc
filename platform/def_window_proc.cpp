// The default handling of the messages the system passes on: erase with the class brush,
// WM_CLOSE destroys, WM_PAINT validates, WM_SETTEXT keeps the title.
#include "platform/wm_internal.h"

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      const WmWindow* window = WmFindWindow(hwnd);
      HBRUSH brush = window != NULL ? window->windowClass->wc.hbrBackground : NULL;
      if (brush == NULL) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect((HDC)wParam, &client, brush);
      return 1;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(hwnd, &paint) != NULL) EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_SETTEXT:
      return WmStoreTitle(hwnd, (const char*)lParam);
    default:
      return 0;
  }
}
