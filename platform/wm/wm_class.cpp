// Window classes: registered by name (case-insensitive, as Win32 compares them), one record each.
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "platform/host/host.h"
#include "platform/wm/wm_internal.h"

// Win32 hands out string atoms from 0xC000 up.
static const ATOM FIRST_CLASS_ATOM = 0xC000;

static WmClass* classList;
static ATOM nextAtom = FIRST_CLASS_ATOM;

int WmIsIntegerName(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

const WmClass* WmFindClass(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (const WmClass* c = classList; c != nullptr; c = c->next) {
    if (WmIsIntegerName(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                              : strcasecmp(c->wc.lpszClassName, name) == 0) {
      return c;
    }
  }
  return nullptr;
}

// The display is opened with the first class, as a Win32 program meets the window system only
// when it first uses it.
static int hostStarted;

ATOM WINAPI RegisterClassA(const WNDCLASSA* wndClass) {
  if (!hostStarted) {
    HostStart();
    hostStarted = 1;
  }
  if (wndClass == nullptr || wndClass->lpfnWndProc == nullptr ||
      wndClass->lpszClassName == nullptr || WmIsIntegerName(wndClass->lpszClassName) ||
      WmFindClass(wndClass->lpszClassName) != nullptr) {
    return 0;
  }
  size_t nameSize = strlen(wndClass->lpszClassName) + 1;
  int menuIsString = wndClass->lpszMenuName != nullptr && !WmIsIntegerName(wndClass->lpszMenuName);
  size_t menuSize = menuIsString ? strlen(wndClass->lpszMenuName) + 1 : 0;
  WmClass* record = static_cast<WmClass*>(malloc(sizeof(WmClass) + nameSize + menuSize));
  if (record == nullptr) return 0;
  char* names = reinterpret_cast<char*>(record + 1);
  memcpy(names, wndClass->lpszClassName, nameSize);
  record->wc = *wndClass;
  record->wc.lpszClassName = names;
  if (menuIsString) {
    memcpy(names + nameSize, wndClass->lpszMenuName, menuSize);
    record->wc.lpszMenuName = names + nameSize;
  }
  record->atom = nextAtom++;
  record->next = classList;
  classList = record;
  return record->atom;
}

void WmUnregisterAllClasses(void) {
  while (classList != nullptr) {
    WmClass* next = classList->next;
    free(classList);
    classList = next;
  }
  nextAtom = FIRST_CLASS_ATOM;
}
