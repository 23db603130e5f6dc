// The kernel's last error, shared by its calls: a failed POSIX call's errno in Win32's terms.
#pragma once

#include "platform/win32.h"

// Records the failure of the call that set errno as the last error, keeping the errno itself for
// FormatMessageA's text. Returns FALSE for the callers' results.
BOOL KernelFailWithErrno();
