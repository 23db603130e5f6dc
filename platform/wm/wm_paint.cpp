// The update region (kept as one bounding rectangle) and the painting protocol: InvalidateRect,
// UpdateWindow, BeginPaint/EndPaint and the background erase they bring.
#include "platform/host/host.h"
#include "platform/wm/wm_internal.h"

static int IsEmpty(const RECT* rect) {
  return rect->right <= rect->left || rect->bottom <= rect->top;
}

void WmInvalidate(WmWindow* window, const RECT* rect, int erase) {
  RECT area = {0, 0, window->surface.width, window->surface.height};
  if (rect != nullptr) {
    if (rect->left > area.left) area.left = rect->left;
    if (rect->top > area.top) area.top = rect->top;
    if (rect->right < area.right) area.right = rect->right;
    if (rect->bottom < area.bottom) area.bottom = rect->bottom;
  }
  if (IsEmpty(&area)) return;
  RECT* update = &window->update;
  if (IsEmpty(update)) {
    *update = area;
  } else {
    if (area.left < update->left) update->left = area.left;
    if (area.top < update->top) update->top = area.top;
    if (area.right > update->right) update->right = area.right;
    if (area.bottom > update->bottom) update->bottom = area.bottom;
  }
  if (erase) window->updateErase = 1;
}

int WmNeedsPaint(const WmWindow* window) {
  return window->visible && !window->destroying && !IsEmpty(&window->update);
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return FALSE;
  WmInvalidate(window, rect, erase);
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return FALSE;
  if (WmNeedsPaint(window)) WmCallProc(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

static int SameRect(const RECT* a, const RECT* b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

int WmDispatchPaint(HWND hwnd) {
  const WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr) return 0;
  RECT before = window->update;
  WmCallProc(hwnd, WM_PAINT, 0, 0);
  window = WmFindWindow(hwnd);
  return window == nullptr || !WmNeedsPaint(window) || !SameRect(&window->update, &before);
}

void WmPaintWindows(void) {
  // A procedure may create or destroy windows while it paints: start over after every paint.
  for (;;) {
    const WmWindow* window = WmFirstWindow();
    while (window != nullptr && !WmNeedsPaint(window)) window = window->next;
    if (window == nullptr || !WmDispatchPaint(window->handle)) return;
  }
}

// Validates at once, as Windows does, so that what the procedure invalidates while it paints
// is painted again.
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window == nullptr || paint == nullptr) return nullptr;
  HDC dc = GdiCreateSurfaceDC(hwnd, &window->surface);
  if (dc == nullptr) return nullptr;
  RECT update = window->update;
  int erase = window->updateErase;
  window->update = RECT{0, 0, 0, 0};
  window->updateErase = 0;
  int erased = erase && WmCallProc(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
  paint->hdc = dc;
  paint->fErase = erase && !erased;
  paint->rcPaint = update;
  paint->fRestore = FALSE;
  paint->fIncUpdate = FALSE;
  return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint == nullptr || paint->hdc == nullptr) return FALSE;
  GdiDeleteSurfaceDC(hwnd, paint->hdc);
  return TRUE;
}

// A window's DC draws on its client surface; the screen's (no window) on none.
HDC WINAPI GetDC(HWND hwnd) {
  if (hwnd == nullptr) return GdiCreateSurfaceDC(nullptr, nullptr);
  GdiSurface* surface = WmClientSurface(hwnd);
  if (surface == nullptr) return nullptr;
  return GdiCreateSurfaceDC(hwnd, surface);
}

int WINAPI ReleaseDC(HWND hwnd, HDC dc) { return GdiDeleteSurfaceDC(hwnd, dc); }
