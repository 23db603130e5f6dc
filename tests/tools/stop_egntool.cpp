// For the Windows tests of a batch that is stopped: starts the command line it is given (egntool
// with workers), waits until that process has started a worker and given it time to be at work,
// then either ends the worker with TerminateProcess, as taskkill /F does ("kill"), or presses
// Ctrl+C on the console they share ("ctrl-c"); waits for the command and prints its exit code.
// "ctrl-c-input" gives the command a pipe as standard input instead, writes a few bytes into it
// and holds it open, and presses Ctrl+C once the command has read them; should the command still
// wait for its input 20 seconds later, it is ended and "still reading" printed.
// What the command writes goes where this program's own output goes.
//   stop_egntool kill|ctrl-c|ctrl-c-input COMMAND...
#include <stdio.h>

#include <string>

#include "platform/win32.h"
// After <windows.h>, whose types it uses.
#include <tlhelp32.h>

// The first process whose parent is parent; 0 when there is none yet.
static DWORD FindChild(DWORD parent) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry;
  entry.dwSize = sizeof entry;
  DWORD child = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && child == 0;
       more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ParentProcessID == parent) child = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return child;
}

// This program's standard handle, inheritable, to hand on to the command.
static HANDLE Inheritable(DWORD which) {
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), GetStdHandle(which), GetCurrentProcess(), &copy, 0, TRUE,
                  DUPLICATE_SAME_ACCESS);
  return copy;
}

// Prints how process ended, or ends it and says so when it has not within milliseconds.
static int PrintExit(HANDLE process, DWORD milliseconds) {
  if (WaitForSingleObject(process, milliseconds) != WAIT_OBJECT_0) {
    TerminateProcess(process, 1);
    fprintf(stdout, "still reading\n");
    return 0;
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  fprintf(stdout, "0x%08lX\n", code);
  return 0;
}

// Presses Ctrl+C once the command has read what the pipe held, while the pipe stays open.
static int StopWhileReading(HANDLE process, HANDLE inputRead) {
  DWORD waiting = 1;
  for (int wait = 0; wait < 20000 && waiting != 0; wait++) {
    if (!PeekNamedPipe(inputRead, nullptr, 0, nullptr, &waiting, nullptr)) break;
    if (waiting != 0) Sleep(1);
  }
  if (waiting != 0) {
    fprintf(stderr, "stop_egntool: the command read nothing\n");
    return 2;
  }
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  return PrintExit(process, 20000);
}

// This program lets the Ctrl+C it sends pass.
static BOOL WINAPI IgnoreStop(DWORD) { return TRUE; }

int wmain() {
  // The mode and the command: the words after this program's name on its own command line.
  std::wstring line = GetCommandLineW();
  size_t at = line[0] == L'"' ? line.find(L'"', 1) + 1 : line.find(L' ');
  at = line.find_first_not_of(L' ', at);
  size_t modeEnd = line.find(L' ', at);
  std::wstring mode = line.substr(at, modeEnd - at);
  std::wstring command = line.substr(line.find_first_not_of(L' ', modeEnd));
  int toInput = mode == L"ctrl-c-input";
  int pressCtrlC = mode == L"ctrl-c" || toInput;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inheritable(STD_INPUT_HANDLE);
  HANDLE inputRead = nullptr, inputWrite = nullptr;
  if (toInput) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    DWORD written = 0;
    if (!CreatePipe(&inputRead, &inputWrite, &inherited, 0) ||
        !SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0) ||
        !WriteFile(inputWrite, "\x7f\xff\xff", 3, &written, nullptr)) {
      fprintf(stderr, "stop_egntool: no pipe for the input (%lu)\n", GetLastError());
      return 2;
    }
    startup.hStdInput = inputRead;
  }
  startup.hStdOutput = Inheritable(STD_OUTPUT_HANDLE);
  startup.hStdError = Inheritable(STD_ERROR_HANDLE);
  if (pressCtrlC) {
    // A console of their own, whose Ctrl+C reaches the command and its workers.
    FreeConsole();
    AllocConsole();
    SetConsoleCtrlHandler(IgnoreStop, TRUE);
  }
  PROCESS_INFORMATION created = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &created)) {
    fprintf(stderr, "stop_egntool: cannot start the command (%lu)\n", GetLastError());
    return 2;
  }
  if (toInput) return StopWhileReading(created.hProcess, inputRead);
  DWORD worker = 0;
  for (int wait = 0; wait < 2000 && worker == 0; wait++) {
    worker = FindChild(created.dwProcessId);
    if (worker == 0) Sleep(5);
  }
  HANDLE process = worker != 0 ? OpenProcess(PROCESS_TERMINATE, FALSE, worker) : nullptr;
  if (process == nullptr) {
    fprintf(stderr, "stop_egntool: no worker process seen\n");
    return 2;
  }
  // Long enough for the worker to be given its first file and be at work on it.
  Sleep(300);
  if (pressCtrlC) {
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  } else {
    TerminateProcess(process, 1);
  }
  CloseHandle(process);
  return PrintExit(created.hProcess, INFINITE);
}
