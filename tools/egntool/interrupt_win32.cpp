// Noting Ctrl+C, Ctrl+Break and the console's closing, and ending as a program stopped by Ctrl+C.
#include <stdio.h>
#include <stdlib.h>

#include "platform/win32.h"
#include "tools/egntool/interrupt.h"

// The exit code of a console program that Ctrl+C ended (STATUS_CONTROL_C_EXIT).
static const UINT INTERRUPT_EXIT_CODE = 0xC000013Au;

static volatile LONG pendingEvent = 0;

// Runs on a thread of its own. The first request is noted and handled here; the second is left to
// Windows' own handler, which ends the program at once.
static BOOL WINAPI InterruptNote(DWORD event) {
  if (InterlockedExchange(&pendingEvent, static_cast<LONG>(event) + 1) != 0) return FALSE;
  return TRUE;
}

static BOOL WINAPI InterruptIgnore(DWORD) { return TRUE; }

void InterruptInstall(void) { SetConsoleCtrlHandler(InterruptNote, TRUE); }

void InterruptLeaveToParent(void) { SetConsoleCtrlHandler(InterruptIgnore, TRUE); }

int InterruptPending(void) { return pendingEvent != 0; }

void InterruptEnd(size_t handled, size_t total) {
  fflush(stdout);
  fprintf(stderr, "egntool: interrupted after %zu of %zu files\n", handled, total);
  fflush(stderr);
  // exit, not ExitProcess: the console gets its own code page back on the way out.
  exit(static_cast<int>(INTERRUPT_EXIT_CODE));
}
