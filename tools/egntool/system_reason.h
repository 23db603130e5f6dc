// The reason one of egntool's own system calls failed, in the system's words: strerror(errno),
// or on Windows the reporter's text for GetLastError() (the C runtime's words for errno where a
// failure of its own set no last error). A POSIX and a Win32 file.
#pragma once

#include <string>

// Forgets the reason of earlier failed calls (errno too); SystemReason gives the one of a call
// that fails after this, one line without a full stop at its end, empty when none failed.
void SystemReasonClear(void);
std::string SystemReason(void);
