// The texts of a file that cannot be read or written, with the system's reason: the loader's and
// the BMP writer's, used by every reader and writer of the system's files, so that one failure
// reads the same in the viewer's boxes and in every egntool subcommand.
#pragma once

#include "base/file_read.h"
#include "platform/win32.h"

// Reports why the file at path could not be read (any end but FILE_READ_DONE and
// FILE_READ_TOO_LARGE, whose words are the caller's), with error, the system's reason.
void ReportReadFailure(HWND hwnd, const char* path, FileReadEnd end, DWORD error);

// Reports that the file at path cannot be made, or cannot be written whole, with error, the
// system's reason. Both return 0, for the callers' results.
int ReportOpenWriteFailure(HWND hwnd, const char* path, DWORD error);
int ReportWriteFailure(HWND hwnd, const char* path, DWORD error);
