// MessageBoxA: the box itself is the display host's.
#include "platform/host/host.h"
#include "platform/win32.h"

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // Windows shows an empty text for a null one, and the caption "Error" for a null caption.
  return HostMessageBox(owner, text != nullptr ? text : "", caption != nullptr ? caption : "Error",
                        type);
}
