// The one reporter: the specified texts and captions, shown or only recorded.
#include "base/report.h"

#include <errno.h>
#include <string.h>

#include "base/program_name.h"
#include "base/text_compose.h"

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
  // Reporting leaves errno as the failure left it, for the caller's own use.
  int error = errno;
  ReportKeep(text);
  int answer = reportRecordOnly ? IDOK : MessageBoxA(hwnd, text, caption, style);
  errno = error;
  return answer;
}

void ShowError(HWND hwnd, int code, const char* detail) {
  char text[ERROR_TEXT_SIZE];
  ComposeText(text, sizeof text, "%s", UNKNOWN_ERROR_TEXT);
  for (const ErrorText& entry : ERROR_TEXTS) {
    if (entry.code != code) continue;
    if (detail != nullptr && detail[0] != '\0') {
      ComposeText(text, sizeof text, "%s%s%s", entry.base, entry.joiner, detail);
    } else {
      ComposeText(text, sizeof text, "%s", entry.base);
    }
    break;
  }
  ReportBox(hwnd, text, PROGRAM_NAME, MB_OK | MB_ICONERROR);
}

void ReportSetRecordOnly(int recordOnly) { reportRecordOnly = recordOnly; }

int ReportTake(char* buffer, size_t bufferSize) {
  int taken = reportCount;
  if (bufferSize > 0) CopyTextPart(buffer, bufferSize, reportRecord, reportRecordLength);
  reportRecordLength = 0;
  reportRecord[0] = '\0';
  reportCount = 0;
  return taken;
}
