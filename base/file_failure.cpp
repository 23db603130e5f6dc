// The file failures' texts, composed into the shared message buffer and reported at once.
#include "base/file_failure.h"

#include "base/report.h"
#include "base/text_compose.h"

// Each failure becomes a detail text in the shared messageBuffer, which the reporter joins to the
// fixed words of an error code and to the system's reason. The buffer holds a detail only until
// the next one is composed, so each function reports at once.
void ReportReadFailure(HWND hwnd, const char* path, FileReadEnd end, DWORD error) {
  switch (end) {
    case FILE_READ_NOT_OPENED:
      // The trailing space makes the reporter join the reason with ": " instead of " : ", giving
      // "open a.bmp : reason" with single spaces.
      ComposeText(messageBuffer, sizeof messageBuffer, "open %s ", path);
      ShowSystemError(hwnd, ERR_OPEN, messageBuffer, error);
      return;
    case FILE_READ_NOT_REGULAR:
      ComposeText(messageBuffer, sizeof messageBuffer, "%s is not a regular file", path);
      ShowSystemError(hwnd, ERR_READ, messageBuffer, error);
      return;
    case FILE_READ_FAILED:
      ShowSystemError(hwnd, ERR_READ, nullptr, error);
      return;
    case FILE_READ_NO_MEMORY:
      ShowError(hwnd, ERR_NOMEM, nullptr);
      return;
    case FILE_READ_DONE:
    case FILE_READ_TOO_LARGE:
      return;
  }
}

int ReportOpenWriteFailure(HWND hwnd, const char* path, DWORD error) {
  ComposeText(messageBuffer, sizeof messageBuffer, "open write file [%s]", path);
  ShowSystemError(hwnd, ERR_OPEN, messageBuffer, error);
  return 0;
}

int ReportWriteFailure(HWND hwnd, const char* path, DWORD error) {
  ComposeText(messageBuffer, sizeof messageBuffer, "write file [%s]", path);
  ShowSystemError(hwnd, ERR_WRITE, messageBuffer, error);
  return 0;
}
