// For the Windows test of a worker that dies: starts the command line it is given (egntool with
// workers), waits until that process has started a worker and given it time to be at work, ends
// the worker with TerminateProcess as taskkill /F does, waits for the command and prints its exit
// code. What the command writes goes where this program's own output goes.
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

int wmain() {
  // The command: everything after this program's name on its own command line.
  std::wstring line = GetCommandLineW();
  size_t start = line[0] == L'"' ? line.find(L'"', 1) + 1 : line.find(L' ');
  std::wstring command = line.substr(line.find_first_not_of(L' ', start));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION created = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &created)) {
    fprintf(stderr, "kill_worker: cannot start the command (%lu)\n", GetLastError());
    return 2;
  }
  DWORD worker = 0;
  for (int wait = 0; wait < 2000 && worker == 0; wait++) {
    worker = FindChild(created.dwProcessId);
    if (worker == 0) Sleep(5);
  }
  HANDLE process = worker != 0 ? OpenProcess(PROCESS_TERMINATE, FALSE, worker) : nullptr;
  if (process == nullptr) {
    fprintf(stderr, "kill_worker: no worker process seen\n");
    return 2;
  }
  // Long enough for the worker to be given its first file and be at work on it.
  Sleep(300);
  TerminateProcess(process, 1);
  CloseHandle(process);
  WaitForSingleObject(created.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(created.hProcess, &code);
  printf("%lu\n", code);
  return 0;
}
