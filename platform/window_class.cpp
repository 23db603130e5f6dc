// Window classes: registered by name (case-insensitive, as Win32 compares them), one record each.
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "platform/wm_internal.h"

// Win32 hands out string atoms from 0xC000 up.
static const ATOM kFirstClassAtom = 0xC000;

// Newest first. WmFindClass returns pointers into this list, which stay valid until
// WmUnregisterAllClasses frees the records.
static WmClass* classList;
static ATOM nextAtom = kFirstClassAtom;

// Null passes this test too, so callers check for it first.
int WmIsIntegerName(LPCSTR name) { return ((uintptr_t)name >> 16) == 0; }

const WmClass* WmFindClass(LPCSTR name) {
  if (name == NULL) return NULL;
  for (const WmClass* c = classList; c != NULL; c = c->next) {
    // The integer test must come first, as strcasecmp would read an atom as an address.
    if (WmIsIntegerName(name) ? c->atom == (ATOM)(uintptr_t)name
                              : strcasecmp(c->wc.lpszClassName, name) == 0) {
      return c;
    }
  }
  return NULL;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* wndClass) {
  if (wndClass == NULL || wndClass->lpfnWndProc == NULL || wndClass->lpszClassName == NULL ||
      WmIsIntegerName(wndClass->lpszClassName) || WmFindClass(wndClass->lpszClassName) != NULL) {
    return 0;
  }
  size_t nameSize = strlen(wndClass->lpszClassName) + 1;
  int menuIsString = wndClass->lpszMenuName != NULL && !WmIsIntegerName(wndClass->lpszMenuName);
  size_t menuSize = menuIsString ? strlen(wndClass->lpszMenuName) + 1 : 0;
  // One block holds the record, the class name and then any menu string, so a single free releases
  // all three.
  WmClass* record = (WmClass*)malloc(sizeof(WmClass) + nameSize + menuSize);
  if (record == NULL) return 0;
  char* names = (char*)(record + 1);
  memcpy(names, wndClass->lpszClassName, nameSize);
  // Copies the caller's pointers as well; the lines below redirect the string names into the
  // block, while an integer or null menu name stays as copied.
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
  while (classList != NULL) {
    // Read before the free, which makes the record's link unusable.
    WmClass* next = classList->next;
    free(classList);
    classList = next;
  }
  nextAtom = kFirstClassAtom;
}
