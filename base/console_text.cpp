// Command-line texts to the standard streams, the parent's console or a message box.
#include "base/console_text.h"

#include <stdio.h>
#include <string.h>

#include "base/program_name.h"
#include "base/report.h"
#include "platform/win32.h"

#ifndef _WIN32

void ConsoleText(int toError, const char* text) { fputs(text, toError ? stderr : stdout); }

#else

static int LeadsSomewhere(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The console of the program that started this one (cmd, PowerShell), written directly: the C
// library's streams were set up before it was attached.
static int WriteParentConsole(const char* text) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return 0;
  HANDLE console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  int written = 0;
  if (console != INVALID_HANDLE_VALUE) {
    DWORD count = 0;
    written = WriteFile(console, text, static_cast<DWORD>(strlen(text)), &count, nullptr);
    CloseHandle(console);
  }
  FreeConsole();
  return written;
}

void ConsoleText(int toError, const char* text) {
  FILE* stream = toError ? stderr : stdout;
  if (LeadsSomewhere(GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE))) {
    fputs(text, stream);
    fflush(stream);
    return;
  }
  if (WriteParentConsole(text)) return;
  ReportBox(nullptr, text, PROGRAM_NAME, MB_OK | (toError ? MB_ICONERROR : MB_ICONINFORMATION));
}

#endif
