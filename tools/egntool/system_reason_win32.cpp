// The reason a system call failed: the reporter's words for the last error.
#include <errno.h>
#include <string.h>

#include "base/report.h"
#include "platform/win32.h"
#include "tools/egntool/system_reason.h"

void SystemReasonClear(void) {
  SetLastError(NO_ERROR);
  errno = 0;
}

std::string SystemReason(void) {
  DWORD error = GetLastError();
  if (error == NO_ERROR) return errno ? strerror(errno) : std::string();
  char text[SYSTEM_REASON_SIZE];
  ComposeSystemReason(text, sizeof text, error);
  return text;
}
