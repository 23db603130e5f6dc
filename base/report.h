// The one reporter of failures: error codes, the shared text buffer for composed messages, and
// ReportBox, through which every failure reaches a person. The viewer shows each report in its
// message box at once; a program without windows (egntool, thumbnailers, loaders of other
// programs) sets record-only mode and takes the texts instead. Either way the texts reported since
// the last take are kept.
#pragma once

#include <stddef.h>

#include "base/sizes.h"
#include "platform/win32.h"

enum {
  ERR_NOMEM = -1,
  ERR_OPEN = -2,
  ERR_READ = -3,
  ERR_WRITE = -4,
  ERR_OTHER = -5,
};

// The system's reason is kept to this many bytes, terminating zero included.
enum { SYSTEM_REASON_SIZE = 256 };
// A composed text holds the longest base text and joiner, a whole detail of the message buffer and
// a whole reason: neither a path nor the system's words are ever cut.
enum { ERROR_TEXT_SIZE = 64 + MESSAGE_BUFFER_SIZE + SYSTEM_REASON_SIZE };

// Shared buffer for composed texts: each user composes its text and uses it at once.
extern char messageBuffer[MESSAGE_BUFFER_SIZE];

// Reports text: shown in a modal message box owned by hwnd with caption and style (unless in
// record-only mode), and kept for ReportTake. Returns the box's answer; IDOK in record-only mode.
int ReportBox(HWND hwnd, const char* text, const char* caption, UINT style);

// Reports the code's text, and detail after its joiner when detail is neither null nor empty, with
// the program's caption. Returns when the box is dismissed.
void ShowError(HWND hwnd, int code, const char* detail);

// As ShowError, with the system's reason for error after the text. error is the Win32 code of the
// call that failed (GetLastError()), taken right where it failed; NO_ERROR adds nothing.
void ShowSystemError(HWND hwnd, int code, const char* detail, DWORD error);

// The system's words for error as one line with no full stop at its end, into buffer (cut on a
// character boundary when it must be): FormatMessageA's text on every platform, "system error N"
// for a code it has no text for, empty for NO_ERROR. Never reports.
void ComposeSystemReason(char* buffer, size_t bufferSize, DWORD error);

// Adds the system's reason for error to the text in buffer, after " : " (the last blank of a text
// that ends in one serving as the first). NO_ERROR adds nothing. Returns 1 when it all fitted.
int AppendSystemReason(char* buffer, size_t bufferSize, DWORD error);

// Record-only mode (1): reports are kept and never shown, on any platform. Never reports.
void ReportSetRecordOnly(int recordOnly);

// The texts reported since the last take, oldest first and joined by "; ", into buffer (cut on a
// character boundary when it must be); the record is emptied. Returns how many reports were
// taken. Never reports.
int ReportTake(char* buffer, size_t bufferSize);
