// The program's resources: the tables the resource compiler generated, registered at start, and
// LoadIconA/LoadCursorA on them. Names compare without case, as Win32 resource names do.
#include <stdio.h>
#include <strings.h>

#include "platform/host/host.h"
#include "platform/wm/resource_table.h"
#include "platform/wm/wm_internal.h"

enum { MAX_MODULES = 8 };

struct HICON__ {
  const RcIcon* image;  // null for the stock arrow cursor
};

static const RcModule* modules[MAX_MODULES];
static int moduleCount;
static HICON__ icons[MAX_MODULES * 16];
static int iconCount;
static HICON__ arrowCursor;

// The pseudo handle of the program: the traditional load address of a 32-bit Windows program.
static const uintptr_t MODULE_INSTANCE = 0x00400000;

HINSTANCE WmModuleInstance(void) { return reinterpret_cast<HINSTANCE>(MODULE_INSTANCE); }

int RcRegisterModule(const RcModule* module) {
  if (moduleCount == MAX_MODULES) return 0;
  modules[moduleCount++] = module;
  return 1;
}

// A MAKEINTRESOURCEA number N is the name "#N", as the resource compiler writes it.
static int NameMatches(const char* resourceName, LPCSTR name) {
  if (WmIsIntegerName(name)) {
    char number[8];
    snprintf(number, sizeof number, "#%u",
             static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    return strcasecmp(resourceName, number) == 0;
  }
  return strcasecmp(resourceName, name) == 0;
}

const RcMenu* WmFindMenuResource(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (int m = 0; m < moduleCount; m++) {
    for (int i = 0; i < modules[m]->menuCount; i++) {
      if (NameMatches(modules[m]->menus[i].name, name)) return &modules[m]->menus[i];
    }
  }
  return nullptr;
}

// Icons are shared, as LoadIconA's are: one handle per icon resource, never freed.
static HICON IconHandle(const RcIcon* image) {
  for (int i = 0; i < iconCount; i++) {
    if (icons[i].image == image) return &icons[i];
  }
  if (iconCount == static_cast<int>(sizeof icons / sizeof icons[0])) return nullptr;
  icons[iconCount].image = image;
  return &icons[iconCount++];
}

// A null instance asks for the system's predefined icons, of which this layer has none.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (instance == nullptr || name == nullptr) return nullptr;
  for (int m = 0; m < moduleCount; m++) {
    for (int i = 0; i < modules[m]->iconCount; i++) {
      if (NameMatches(modules[m]->icons[i].name, name)) return IconHandle(&modules[m]->icons[i]);
    }
  }
  return nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return instance == nullptr && name == IDC_ARROW ? &arrowCursor : nullptr;
}

int WmIconImage(HICON icon, int* width, int* height, const uint32_t** pixels) {
  if (icon == nullptr || icon->image == nullptr) return 0;
  *width = icon->image->width;
  *height = icon->image->height;
  *pixels = icon->image->pixels;
  return 1;
}
