// The kernel calls: the program's own path, the ANSI code page and its lead bytes, a pause.
#include <errno.h>
#include <limits.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "platform/testing/layer_testing.h"
#include "platform/win32.h"

enum { CODE_PAGE_SHIFT_JIS = 932 };

// Paths on Linux are UTF-8, which is therefore the ANSI code page.
static UINT currentCodePage = CP_UTF8;

void PlatformSetCodePage(UINT codePage) {
  if (codePage == CP_UTF8 || codePage == CODE_PAGE_SHIFT_JIS) currentCodePage = codePage;
}

UINT WINAPI GetACP(void) { return currentCodePage; }

// UTF-8 has no lead bytes in the double-byte sense: every byte of a multi-byte character is
// above 0x7F, so no separator or dot can hide inside one.
BOOL WINAPI IsDBCSLeadByte(BYTE testChar) {
  if (currentCodePage != CODE_PAGE_SHIFT_JIS) return FALSE;
  return (testChar >= 0x81 && testChar <= 0x9F) || (testChar >= 0xE0 && testChar <= 0xFC);
}

// The layer runs one module, the program itself, so every module handle names it. As on
// Windows, a path that does not fit is cut, zero-terminated, and the result is size.
DWORD WINAPI GetModuleFileNameA(HMODULE, LPSTR fileName, DWORD size) {
  if (fileName == nullptr || size == 0) return 0;
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
  if (length < 0 || static_cast<size_t>(length) >= sizeof(path)) return 0;
  size_t copied = static_cast<size_t>(length) < size ? static_cast<size_t>(length) : size - 1;
  memcpy(fileName, path, copied);
  fileName[copied] = '\0';
  return static_cast<size_t>(length) < size ? static_cast<DWORD>(length) : size;
}

// The whole pause, whatever signals come in it; errno stays as the caller left it.
void WINAPI Sleep(DWORD milliseconds) {
  int savedErrno = errno;
  struct timespec left = {static_cast<time_t>(milliseconds / 1000),
                          static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  errno = savedErrno;
}
