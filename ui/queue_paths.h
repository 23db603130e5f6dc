// The command line's files and folders, put on the file queue.
#pragma once

#include "platform/win32.h"

// The command line's paths, queued so that the first one's (first) file shows first; the first
// path becomes openPath when it fits.
void QueueArguments(HWND hwnd, int count, char* const* paths);
