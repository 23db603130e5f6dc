// The reason a system call failed: errno's text.
#include <errno.h>
#include <string.h>

#include "tools/egntool/system_reason.h"

void SystemReasonClear(void) { errno = 0; }

std::string SystemReason(void) { return errno ? strerror(errno) : std::string(); }
