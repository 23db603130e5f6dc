// The reason a system call failed: the reporter's words for the last error.
#include "base/report.h"
#include "platform/win32.h"
#include "tools/egntool/system_reason.h"

void SystemReasonClear(void) { SetLastError(NO_ERROR); }

std::string SystemReason(void) {
  char text[SYSTEM_REASON_SIZE];
  ComposeSystemReason(text, sizeof text, GetLastError());
  return text;
}
