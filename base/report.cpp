// The one reporter: the specified texts and captions, shown or only recorded.
#include "base/report.h"

#include <errno.h>
#include <string.h>

#include "base/program_name.h"
#include "base/text_compose.h"

// Composes error texts from a code's fixed words, an optional detail and the system's reason, then
// shows them in a message box or, in record-only mode, just keeps them. Every report passes
// through ReportBox, which adds its text to one static record before any box opens. ReportTake
// hands that record over and empties it, so a caller gets what was reported since the previous
// take. The record, its length and its count are plain statics without a lock.
char messageBuffer[MESSAGE_BUFFER_SIZE];

struct ErrorText {
  int code;
  const char* base;
  const char* joiner;
};

static const ErrorText ERROR_TEXTS[] = {
    {ERR_NOMEM, "Memory allocation Error Not Enough Memory", " : at "},
    {ERR_OPEN, "File Not Found", " : at "},
    {ERR_READ, "File Read Error", " : at "},
    {ERR_WRITE, "File Write Error", " : at "},
    {ERR_OTHER, "Error", " : "},
};

static const char UNKNOWN_ERROR_TEXT[] = "Unknown Type Error";
static const char REPORT_JOINER[] = "; ";

// The texts since the last take. Bounded: reports past its end are counted, their text cut.
static char reportRecord[4 * MESSAGE_BUFFER_SIZE];
static size_t reportRecordLength = 0;
static int reportCount = 0;
static int reportRecordOnly = 0;

// Lengths are measured again after each copy because a copy may have been cut to the room left.
// The count rises even then, so it can exceed the texts held. Reports "A" and "B" are kept as "A;
// B" with a count of 2.
static void ReportKeep(const char* text) {
  size_t room = sizeof reportRecord - reportRecordLength;
  if (reportCount > 0 && room > 0) {
    CopyTextPart(reportRecord + reportRecordLength, room, REPORT_JOINER, sizeof REPORT_JOINER - 1);
    reportRecordLength += strlen(reportRecord + reportRecordLength);
    room = sizeof reportRecord - reportRecordLength;
  }
  if (room > 0) {
    CopyTextPart(reportRecord + reportRecordLength, room, text, strlen(text));
    reportRecordLength += strlen(reportRecord + reportRecordLength);
  }
  reportCount++;
}

int ReportBox(HWND hwnd, const char* text, const char* caption, UINT style) {
  // Reporting leaves errno and the last error as the failure left them, for the caller's own use.
  int error = errno;
  DWORD lastError = GetLastError();
  ReportKeep(text);
  // Record-only mode answers IDOK whatever buttons style asks for.
  int answer = reportRecordOnly ? IDOK : MessageBoxA(hwnd, text, caption, style);
  SetLastError(lastError);
  errno = error;
  return answer;
}

void ComposeSystemReason(char* buffer, size_t bufferSize, DWORD error) {
  if (bufferSize == 0) return;
  buffer[0] = '\0';
  if (error == NO_ERROR) return;
  // Windows ends its texts with a full stop and a line end, and some run over two lines.
  char words[SYSTEM_REASON_SIZE];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, words, sizeof words, nullptr);
  // Zero means the system has no text for this number; the number itself is then given.
  if (length == 0 || length >= sizeof words) {
    ComposeText(buffer, bufferSize, "system error %lu", static_cast<unsigned long>(error));
    return;
  }
  // "Access is denied." with its line end becomes "Access is denied", ready to stand inside a
  // longer text.
  for (DWORD i = 0; i < length; i++) {
    if (words[i] == '\r' || words[i] == '\n') words[i] = ' ';
  }
  while (length > 0 && words[length - 1] == ' ') length--;
  if (length > 0 && words[length - 1] == '.') length--;
  CopyTextPart(buffer, bufferSize, words, length);
}

int AppendSystemReason(char* buffer, size_t bufferSize, DWORD error) {
  if (error == NO_ERROR) return 1;
  char reason[SYSTEM_REASON_SIZE];
  ComposeSystemReason(reason, sizeof reason, error);
  size_t used = strlen(buffer);
  const char* joiner = used > 0 && buffer[used - 1] == ' ' ? ": " : " : ";
  return ComposeText(buffer + used, bufferSize - used, "%s%s", joiner, reason);
}

// The unknown text is written first and stays when no entry has the code; detail is then dropped.
static void ComposeErrorText(char* text, size_t textSize, int code, const char* detail) {
  ComposeText(text, textSize, "%s", UNKNOWN_ERROR_TEXT);
  for (const ErrorText& entry : ERROR_TEXTS) {
    if (entry.code != code) continue;
    if (detail != nullptr && detail[0] != '\0') {
      ComposeText(text, textSize, "%s%s%s", entry.base, entry.joiner, detail);
    } else {
      ComposeText(text, textSize, "%s", entry.base);
    }
    break;
  }
}

void ShowError(HWND hwnd, int code, const char* detail) {
  ShowSystemError(hwnd, code, detail, NO_ERROR);
}

void ShowSystemError(HWND hwnd, int code, const char* detail, DWORD error) {
  // Composed in a local array, so detail may point into messageBuffer.
  char text[ERROR_TEXT_SIZE];
  ComposeErrorText(text, sizeof text, code, detail);
  AppendSystemReason(text, sizeof text, error);
  ReportBox(hwnd, text, PROGRAM_NAME, MB_OK | MB_ICONERROR);
}

void ReportSetRecordOnly(int recordOnly) { reportRecordOnly = recordOnly; }

// The record is emptied even when buffer is too small for it or bufferSize is 0.
int ReportTake(char* buffer, size_t bufferSize) {
  int taken = reportCount;
  if (bufferSize > 0) CopyTextPart(buffer, bufferSize, reportRecord, reportRecordLength);
  reportRecordLength = 0;
  reportRecord[0] = '\0';
  reportCount = 0;
  return taken;
}
