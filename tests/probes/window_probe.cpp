// Window probe: frame sizes from AdjustWindowRect, what SetWindowPos and GetClientRect give with
// and without a menu bar (sizes beyond the screen included), the client sizes the viewer's
// SetClientSize reaches, and the size the viewer's painting draws scaled pictures at.
#include <stdio.h>
#include <string.h>

#include "tests/probes/probe_output.h"
#include "ui/paint.h"

namespace {

struct StyleCase {
  const char* name;
  DWORD style;
};

const StyleCase STYLES[] = {
    {"overlapped window", WS_OVERLAPPEDWINDOW},
    {"fixed caption", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX},
    {"popup", WS_POPUP},
};

void ProbeAdjustWindowRect(FILE* out) {
  for (const StyleCase& style : STYLES) {
    for (int menu = 0; menu <= 1; ++menu) {
      RECT rect = {0, 0, 640, 480};
      AdjustWindowRect(&rect, style.style, menu);
      long values[] = {rect.left, rect.top, rect.right, rect.bottom};
      char name[96];
      snprintf(name, sizeof name, "AdjustWindowRect %s%s", style.name, menu ? " with menu" : "");
      ProbeWriteNumbers(out, "exact", name, values, 4);
    }
  }
}

struct Size {
  int width, height;
};

// Outer sizes for SetWindowPos: ordinary, narrow (the menu bar wraps), and beyond the screen.
const Size OUTER_SIZES[] = {{640, 480},   {300, 200},   {130, 100}, {2000, 100}, {100, 2000},
                            {3000, 3000}, {1400, 1100}, {50, 10},   {0, 0}};

// Picture sizes the viewer's SetClientSize is asked for.
const Size PICTURE_SIZES[] = {{640, 480},  {800, 600},  {200, 150},   {333, 211}, {127, 95},
                              {1200, 900}, {2000, 100}, {4000, 3000}, {40, 30}};

// With a menu, a window narrower than its menu bar wraps it onto more lines, whose height
// depends on the fonts; and Windows makes a window at least 112 x 27, where the layer gives
// what is asked. Those sizes are recorded, not compared.
const char* SizeCheck(int menu, int width, int height) {
  return (menu && width < 640) || width < 112 || height < 27 ? "info" : "exact";
}

void WriteWindow(FILE* out, const char* check, const char* name, HWND hwnd) {
  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  long values[] = {window.right - window.left, window.bottom - window.top, client.right,
                   client.bottom};
  ProbeWriteNumbers(out, check, name, values, 4);
}

void ProbeWindowSizes(FILE* out, HWND hwnd, int menu) {
  const char* bar = menu ? "with menu" : "without menu";
  char name[96];
  snprintf(name, sizeof name, "created 640x480 %s: window and client", bar);
  WriteWindow(out, "exact", name, hwnd);
  for (const Size& size : OUTER_SIZES) {
    SetWindowPos(hwnd, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
    snprintf(name, sizeof name, "SetWindowPos %dx%d %s: window and client", size.width, size.height,
             bar);
    WriteWindow(out, SizeCheck(menu, size.width, size.height), name, hwnd);
  }
  for (const Size& size : PICTURE_SIZES) {
    SetClientSize(hwnd, size.width, size.height);
    snprintf(name, sizeof name, "SetClientSize %dx%d %s: window and client", size.width,
             size.height, bar);
    // The outer size the client needs without a menu: a 4-pixel border, a 19-pixel caption.
    WriteWindow(out, SizeCheck(menu, size.width + 8, size.height + 27), name, hwnd);
  }
}

// The size a picture is drawn at, scaled to the client area: lastDrawnWidth and lastDrawnHeight
// after the viewer's PaintImage. The picture's pixels do not matter: a 1 x 1 DIB section stands
// in for them.
void ProbeDrawnSizes(FILE* out, HWND hwnd) {
  BITMAPINFO info;
  memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  ZBimage image;
  memset(&image, 0, sizeof image);
  image.bitCount = 24;
  image.memDC = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  image.dibSection = CreateDIBSection(image.memDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  image.oldBitmap = static_cast<HBITMAP>(SelectObject(image.memDC, image.dibSection));
  fitMode = FIT_ALWAYS;
  const struct {
    const char* name;
    int clientWidth, clientHeight, width, height;
  } sweeps[] = {
      {"client widths 380-460 for 1200x900 at height 333", 380, 333, 1200, 900},
      {"picture widths 1100-1180 at 417x333", 417, 333, 1100, 900},
      {"picture heights 700-780 at 640x480", 640, 480, 1000, 700},
  };
  for (int sweep = 0; sweep < 3; ++sweep) {
    long values[2 * 81];
    for (int i = 0; i <= 80; ++i) {
      int clientWidth = sweeps[sweep].clientWidth + (sweep == 0 ? i : 0);
      image.width = sweeps[sweep].width + (sweep == 1 ? i : 0);
      image.height = sweeps[sweep].height + (sweep == 2 ? i : 0);
      SetClientSize(hwnd, clientWidth, sweeps[sweep].clientHeight);
      PaintImage(hwnd, &image);
      values[2 * i] = static_cast<long>(lastDrawnWidth);
      values[2 * i + 1] = static_cast<long>(lastDrawnHeight);
    }
    char name[96];
    snprintf(name, sizeof name, "drawn sizes, %s", sweeps[sweep].name);
    ProbeWriteNumbers(out, "exact", name, values, 2 * 81);
  }
  SelectObject(image.memDC, image.oldBitmap);
  DeleteObject(image.dibSection);
  DeleteDC(image.memDC);
}

LRESULT CALLBACK ProbeWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND ProbeCreateWindow(const char* className, const char* menuName) {
  WNDCLASSA windowClass;
  memset(&windowClass, 0, sizeof windowClass);
  windowClass.style = CS_VREDRAW | CS_HREDRAW;
  windowClass.lpfnWndProc = ProbeWndProc;
  windowClass.hInstance = nullptr;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszMenuName = menuName;
  windowClass.lpszClassName = className;
  if (!RegisterClassA(&windowClass)) return nullptr;
  HWND hwnd = CreateWindowExA(0, className, className, WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                              nullptr, nullptr, nullptr);
  if (hwnd != nullptr) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

}  // namespace

int main(int argc, char** argv) {
  FILE* out = ProbeOpenOutput(argc, argv);
  if (out == nullptr) return 2;
  ProbeAdjustWindowRect(out);
  HWND plain = ProbeCreateWindow("Morvane probe", nullptr);
  HWND withMenu = ProbeCreateWindow("Morvane probe with menu", "FirstMenu");
  if (plain == nullptr || withMenu == nullptr) {
    fprintf(stderr, "window_probe: cannot create the windows\n");
    return 1;
  }
  ProbeWindowSizes(out, plain, 0);
  ProbeWindowSizes(out, withMenu, 1);
  ProbeDrawnSizes(out, plain);
  DestroyWindow(withMenu);
  DestroyWindow(plain);
  return fclose(out) == 0 ? 0 : 1;
}
