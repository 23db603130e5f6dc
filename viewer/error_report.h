// Error codes, the shared text buffer for composed messages, and the one error reporter.
#pragma once

#include "base/sizes.h"
#include "platform/win32.h"

enum {
  ERR_NOMEM = -1,
  ERR_OPEN = -2,
  ERR_READ = -3,
  ERR_WRITE = -4,
  ERR_OTHER = -5,
};

enum { ERROR_TEXT_SIZE = 256 };

// Shared buffer for composed texts: each user composes its text and uses it at once.
extern char messageBuffer[MESSAGE_BUFFER_SIZE];

// Shows the code's text, and detail after its joiner when detail is neither null nor empty, in a
// modal message box owned by hwnd. Returns when the box is dismissed.
void ShowError(HWND hwnd, int code, const char* detail);
