// The one error reporter: the code's text, a joiner and the caller's detail, in a message box.
#include "viewer/error_report.h"

#include "base/program_name.h"
#include "base/text_compose.h"

// Looks the code up in a fixed table and composes the message in a local buffer, so messageBuffer,
// only defined here, is left untouched and can itself be passed as detail.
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

void ShowError(HWND hwnd, int code, const char* detail) {
  char text[ERROR_TEXT_SIZE];
  // Stays in place when no entry matches the code; detail is then not shown.
  ComposeText(text, sizeof text, "%s", UNKNOWN_ERROR_TEXT);
  for (const ErrorText& entry : ERROR_TEXTS) {
    if (entry.code != code) continue;
    if (detail != nullptr && detail[0] != '\0') {
      // ERR_OPEN with detail "a.egn" gives "File Not Found : at a.egn".
      ComposeText(text, sizeof text, "%s%s%s", entry.base, entry.joiner, detail);
    } else {
      ComposeText(text, sizeof text, "%s", entry.base);
    }
    break;
  }
  MessageBoxA(hwnd, text, PROGRAM_NAME, MB_OK | MB_ICONERROR);
}
