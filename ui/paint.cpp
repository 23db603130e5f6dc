// Drawing the current image at the client area's top-left corner (centred in full screen), pixel
// for pixel or scaled by the fit mode, and sizing the window to a wanted client area.
#include "ui/paint.h"

#include <string.h>

#include "base/report.h"
#include "surface/picture_shrink.h"

int32_t fitMode = FIT_SHRINK;
int32_t syncWindowSize = 0;
int32_t fullScreen = 0;
uint32_t lastDrawnWidth = NOTHING_DRAWN;
uint32_t lastDrawnHeight = NOTHING_DRAWN;

// The estimate's style: the second pass of SetClientSize corrects for the window's real frame.
static const DWORD CLIENT_ESTIMATE_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
enum { SIZE_CORRECTION_PASSES = 4 };

// Fills the client area black before a picture smaller, in either direction, than the one drawn
// last, so nothing of the older picture stays beside it. All ones means nothing has been drawn
// since start (NOTHING_DRAWN): the client area still shows the class's black background, so no
// fill is needed.
// Full screen fills the bands around the picture instead.
static void PaintFillIfSmaller(HDC dc, const RECT* client, double drawnWidth, double drawnHeight) {
  if (fullScreen) return;
  if (lastDrawnWidth == NOTHING_DRAWN && lastDrawnHeight == NOTHING_DRAWN) return;
  if (drawnWidth < lastDrawnWidth || drawnHeight < lastDrawnHeight) {
    FillRect(dc, client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

// Where a picture of this size starts: the top-left corner, or centred in full screen, where
// the bands around it are filled black at every draw.
static POINT PaintOrigin(HDC dc, const RECT* client, int width, int height) {
  POINT origin = {0, 0};
  if (!fullScreen) return origin;
  if (width < client->right) origin.x = (client->right - width) / 2;
  if (height < client->bottom) origin.y = (client->bottom - height) / 2;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT bands[4] = {{0, 0, client->right, origin.y},
                   {0, origin.y + height, client->right, client->bottom},
                   {0, origin.y, origin.x, origin.y + height},
                   {origin.x + width, origin.y, client->right, origin.y + height}};
  for (const RECT& band : bands) {
    if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, black);
  }
  return origin;
}

static void PaintPixelForPixel(HDC dc, const RECT* client, const ZBimage* image) {
  PaintFillIfSmaller(dc, client, image->width, image->height);
  POINT origin = PaintOrigin(dc, client, image->width, image->height);
  BitBlt(dc, origin.x, origin.y, image->width, image->height, image->memDC, 0, 0, SRCCOPY);
  lastDrawnWidth = static_cast<uint32_t>(image->width);
  lastDrawnHeight = static_cast<uint32_t>(image->height);
}

// When StretchBlt cannot shrink the picture (a very large one: Windows' HALFTONE, and then even
// COLORONCOLOR, can run out of memory), a copy shrunk by area averaging to the drawn size is
// made once and copied pixel for pixel until another picture shows or the drawn size changes.
struct ShrunkCopy {
  const ZBimage* image;
  int width;
  int height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ oldBitmap;
};
static ShrunkCopy shrunkCopy;
// The picture whose copy could not be made either: reported once, not at every repaint.
static const unsigned char* undrawnBits = nullptr;

void PaintReleaseCopies(void) {
  if (shrunkCopy.dc != nullptr) {
    SelectObject(shrunkCopy.dc, shrunkCopy.oldBitmap);
    DeleteObject(shrunkCopy.bitmap);
    DeleteDC(shrunkCopy.dc);
  }
  memset(&shrunkCopy, 0, sizeof shrunkCopy);
  undrawnBits = nullptr;
}

// The copy of image at width x height (no larger than the picture) in shrunkCopy. Returns 0,
// holding nothing, when the memory for it cannot be had.
static int ShrunkCopyMake(HDC dc, const ZBimage* image, int width, int height) {
  if (shrunkCopy.dc != nullptr && shrunkCopy.image == image && shrunkCopy.width == width &&
      shrunkCopy.height == height) {
    return 1;
  }
  PaintReleaseCopies();
  BoxScaler scaler;
  if (!PictureShrink(*image, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                     &scaler)) {
    return 0;
  }
  BITMAPINFO info;
  memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC copyDC = bitmap != nullptr ? CreateCompatibleDC(dc) : nullptr;
  if (copyDC == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    BoxScaleEnd(&scaler);
    return 0;
  }
  // The scaler's rows run top first, a bottom-up DIB's from the bottom.
  size_t rowBytes = static_cast<size_t>(width) * 3;
  size_t stride = (rowBytes + 3) / 4 * 4;
  for (int y = 0; y < height; y++) {
    memcpy(static_cast<unsigned char*>(bits) + static_cast<size_t>(height - 1 - y) * stride,
           scaler.pixels + static_cast<size_t>(y) * rowBytes, rowBytes);
  }
  BoxScaleEnd(&scaler);
  shrunkCopy.image = image;
  shrunkCopy.width = width;
  shrunkCopy.height = height;
  shrunkCopy.dc = copyDC;
  shrunkCopy.bitmap = bitmap;
  shrunkCopy.oldBitmap = SelectObject(copyDC, bitmap);
  return 1;
}

// A picture that cannot be drawn at all is reported once, not at every repaint.
static void PaintReportUndrawn(HWND hwnd, const ZBimage* image) {
  if (undrawnBits == image->bits) return;
  undrawnBits = image->bits;
  ShowError(hwnd, ERR_NOMEM, nullptr);
}

// StretchBlt in HALFTONE, else in COLORONCOLOR, else (shrinking) the shrunk copy; a picture
// that none of them draws is reported, never left black as if it were shown.
static void PaintStretched(HWND hwnd, HDC dc, POINT origin, int width, int height,
                           const ZBimage* image) {
  if (StretchBlt(dc, origin.x, origin.y, width, height, image->memDC, 0, 0, image->width,
                 image->height, SRCCOPY)) {
    return;
  }
  SetStretchBltMode(dc, COLORONCOLOR);
  if (StretchBlt(dc, origin.x, origin.y, width, height, image->memDC, 0, 0, image->width,
                 image->height, SRCCOPY)) {
    return;
  }
  int shrinking = width <= image->width && height <= image->height;
  if (shrinking && ShrunkCopyMake(dc, image, width, height)) {
    BitBlt(dc, origin.x, origin.y, width, height, shrunkCopy.dc, 0, 0, SRCCOPY);
    return;
  }
  PaintReportUndrawn(hwnd, image);
}

static void PaintScaled(HWND hwnd, HDC dc, const RECT* client, const ZBimage* image) {
  double sx = static_cast<double>(client->right) / image->width;
  double sy = static_cast<double>(client->bottom) / image->height;
  double scale = sy < sx ? sy : sx;
  if (scale == 1.0) {
    PaintPixelForPixel(dc, client, image);
    return;
  }
  double exactWidth = image->width * scale;
  double exactHeight = image->height * scale;
  PaintFillIfSmaller(dc, client, exactWidth, exactHeight);
  // Truncated toward zero, never rounded: a picture never spills past the client area.
  int drawnWidth = static_cast<int>(exactWidth);
  int drawnHeight = static_cast<int>(exactHeight);
  // The DC's default mode ANDs the pixels that fall together, which darkens a shrunk colour
  // picture and breaks up its thin lines; HALFTONE averages them. Windows wants the brush
  // origin set after choosing it.
  POINT origin = PaintOrigin(dc, client, drawnWidth, drawnHeight);
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  PaintStretched(hwnd, dc, origin, drawnWidth, drawnHeight, image);
  lastDrawnWidth = static_cast<uint32_t>(drawnWidth);
  lastDrawnHeight = static_cast<uint32_t>(drawnHeight);
}

void PaintImage(HWND hwnd, ZBimage* image) {
  if (image->bitCount == 0) return;
  HDC dc = GetDC(hwnd);
  if (dc == nullptr) {
    PaintReportUndrawn(hwnd, image);
    return;
  }
  HPALETTE oldWindowPalette = nullptr;
  HPALETTE oldMemoryPalette = nullptr;
  if (image->palette) {
    oldWindowPalette = SelectPalette(dc, image->palette, FALSE);
    RealizePalette(dc);
    oldMemoryPalette = SelectPalette(image->memDC, image->palette, FALSE);
    RealizePalette(image->memDC);
  }

  RECT client;
  GetClientRect(hwnd, &client);
  int scaled =
      fitMode == FIT_ALWAYS ||
      (fitMode == FIT_SHRINK && (image->width > client.right || image->height > client.bottom));
  if (scaled)
    PaintScaled(hwnd, dc, &client, image);
  else
    PaintPixelForPixel(dc, &client, image);

  if (image->palette) {
    SelectPalette(dc, oldWindowPalette, FALSE);
    SelectPalette(image->memDC, oldMemoryPalette, FALSE);
  }
  ReleaseDC(hwnd, dc);
}

void PaintWindow(HWND hwnd, ZBimage* image) {
  PAINTSTRUCT paint;
  BeginPaint(hwnd, &paint);
  PaintImage(hwnd, image);
  EndPaint(hwnd, &paint);
}

// The narrowest client area that keeps the whole menu bar on one line: its items side by side.
static int32_t MenuBarWidth(HWND hwnd) {
  HMENU menu = GetMenu(hwnd);
  int count = GetMenuItemCount(menu);
  int32_t width = 0;
  for (int item = 0; item < count; item++) {
    RECT rect;
    if (GetMenuItemRect(hwnd, menu, static_cast<UINT>(item), &rect))
      width += rect.right - rect.left;
  }
  return width;
}

// A window larger than the monitor's work area gets a client area that lets it fit, and one
// that reaches past an edge is moved back inside.
static void KeepOnWorkArea(HWND hwnd) {
  MONITORINFO monitor;
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT* work = &monitor.rcWork;
  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  int32_t width = window.right - window.left;
  int32_t height = window.bottom - window.top;
  int32_t workWidth = work->right - work->left;
  int32_t workHeight = work->bottom - work->top;
  if (width > workWidth || height > workHeight) {
    int32_t clientWidth = client.right - (width > workWidth ? width - workWidth : 0);
    int32_t clientHeight = client.bottom - (height > workHeight ? height - workHeight : 0);
    SetClientSize(hwnd, clientWidth, clientHeight);
    GetWindowRect(hwnd, &window);
    width = window.right - window.left;
    height = window.bottom - window.top;
  }
  int32_t x = window.left;
  int32_t y = window.top;
  if (x + width > work->right) x = work->right - width;
  if (y + height > work->bottom) y = work->bottom - height;
  if (x < work->left) x = work->left;
  if (y < work->top) y = work->top;
  if (x != window.left || y != window.top)
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void FitWindowToImage(HWND hwnd, ZBimage* image) {
  if (syncWindowSize != 1 || fullScreen || image->bitCount == 0) return;
  // A picture narrower than the menu bar would wrap the bar onto lines that leave no client area
  // (Windows) or cut its menus off (GTK).
  int32_t menuWidth = MenuBarWidth(hwnd);
  SetClientSize(hwnd, image->width < menuWidth ? menuWidth : image->width, image->height);
  KeepOnWorkArea(hwnd);
}

void SetClientSize(HWND hwnd, int32_t width, int32_t height) {
  RECT client;
  RECT window;
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &window);
  // The frame as it is now, where a client area shows it.
  int32_t frameHeight = client.bottom > 0 ? window.bottom - window.top - client.bottom : 0;
  RECT estimate = {0, 0, width, height};
  AdjustWindowRect(&estimate, CLIENT_ESTIMATE_STYLE, TRUE);
  SetWindowPos(hwnd, nullptr, 0, 0, estimate.right - estimate.left, estimate.bottom - estimate.top,
               SWP_NOMOVE | SWP_NOZORDER);

  // The estimate misses the window's own frame and a menu bar wrapped onto more lines or taller
  // than the estimate's, so one correction always follows. A client area that reads 0 hides how
  // much is missing: the frame seen before stands for it, and the correction is repeated until
  // the client area comes out right.
  for (int pass = 0; pass < SIZE_CORRECTION_PASSES; pass++) {
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    if (pass > 0 && client.right == width && client.bottom == height) return;
    int32_t windowHeight = window.bottom - window.top - client.bottom + height;
    if (client.bottom == 0 && frameHeight + height > windowHeight)
      windowHeight = frameHeight + height;
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left - client.right + width,
                 windowHeight, SWP_NOMOVE | SWP_NOZORDER);
  }
}
