// Noting the signals that ask a batch to stop, and stopping by them.
#include "tools/egntool/interrupt.h"

#include <signal.h>
#include <stdio.h>

static volatile sig_atomic_t pendingSignal = 0;

static const int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// The first stop signal is noted; a second, of whatever kind, ends the program at once by itself.
static void InterruptNote(int signalNumber) {
  if (pendingSignal != 0) {
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    return;
  }
  pendingSignal = signalNumber;
}

void InterruptInstall(void) {
  struct sigaction action = {};
  action.sa_handler = InterruptNote;
  // Interrupted calls go on.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : STOP_SIGNALS) sigaction(signalNumber, &action, nullptr);
}

void InterruptLeaveToParent(void) {
  for (int signalNumber : STOP_SIGNALS) signal(signalNumber, SIG_IGN);
}

int InterruptPending(void) { return pendingSignal; }

void InterruptEnd(size_t handled, size_t total) {
  int signalNumber = pendingSignal;
  fflush(stdout);
  fprintf(stderr, "egntool: interrupted after %zu of %zu files\n", handled, total);
  fflush(stderr);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}
