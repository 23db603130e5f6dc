// Noting Ctrl+C, Ctrl+Break and the console's closing, and ending as a program stopped by Ctrl+C.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/win32.h"
#include "tools/egntool/interrupt.h"

// The exit code of a console program that Ctrl+C ended (STATUS_CONTROL_C_EXIT).
static const UINT INTERRUPT_EXIT_CODE = 0xC000013Au;

static volatile LONG pendingEvent = 0;
// Set with the first request, for a wait that it ends.
static HANDLE stopAsked = nullptr;

// Runs on a thread of its own. The first request is noted and handled here; the second is left to
// Windows' own handler, which ends the program at once.
static BOOL WINAPI InterruptNote(DWORD event) {
  if (InterlockedExchange(&pendingEvent, static_cast<LONG>(event) + 1) != 0) return FALSE;
  SetEvent(stopAsked);
  return TRUE;
}

static BOOL WINAPI InterruptIgnore(DWORD) { return TRUE; }

void InterruptInstall(void) {
  stopAsked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(InterruptNote, TRUE);
}

void InterruptLeaveToParent(void) { SetConsoleCtrlHandler(InterruptIgnore, TRUE); }

int InterruptPending(void) { return pendingEvent != 0; }

// One read of standard input on a thread of its own, into a buffer of its own: a stop leaves the
// thread waiting in ReadFile (the process ends soon after), so nothing it holds may be the
// caller's.
struct InputRead {
  DWORD size, got;
  BOOL read;
  DWORD error;
  char buffer[1];  // size bytes
};

static DWORD WINAPI InputReadRun(LPVOID parameter) {
  InputRead* input = static_cast<InputRead*>(parameter);
  input->read =
      ReadFile(GetStdHandle(STD_INPUT_HANDLE), input->buffer, input->size, &input->got, nullptr);
  input->error = GetLastError();
  return 0;
}

// The most one ReadFile call is asked for.
static const DWORD INPUT_LARGEST_READ = 1u << 30;

long InterruptibleInputRead(void* buffer, size_t size) {
  DWORD piece = size < INPUT_LARGEST_READ ? static_cast<DWORD>(size) : INPUT_LARGEST_READ;
  InputRead* input = static_cast<InputRead*>(malloc(sizeof(InputRead) + piece));
  if (input == nullptr) {
    errno = ENOMEM;
    return -1;
  }
  input->size = piece;
  input->got = 0;
  HANDLE thread =
      InterruptPending() ? nullptr : CreateThread(nullptr, 0, InputReadRun, input, 0, nullptr);
  if (thread == nullptr) {
    if (!InterruptPending()) errno = EIO;
    free(input);
    return -1;
  }
  HANDLE ends[2] = {thread, stopAsked};
  DWORD ended = WaitForMultipleObjects(2, ends, FALSE, INFINITE);
  CloseHandle(thread);
  if (ended != WAIT_OBJECT_0) return -1;  // stopped: the thread keeps its buffer
  long got = -1;
  if (input->read) {
    memcpy(buffer, input->buffer, input->got);
    got = static_cast<long>(input->got);
  } else if (input->error == ERROR_BROKEN_PIPE || input->error == ERROR_HANDLE_EOF) {
    got = 0;  // the writer closed the pipe: the input's end
  } else {
    SetLastError(input->error);
    errno = EIO;
  }
  free(input);
  return got;
}

void InterruptEnd(size_t handled, size_t total) {
  fflush(stdout);
  fprintf(stderr, "egntool: interrupted after %zu of %zu files\n", handled, total);
  fflush(stderr);
  // exit, not ExitProcess: the console gets its own code page back on the way out.
  exit(static_cast<int>(INTERRUPT_EXIT_CODE));
}
