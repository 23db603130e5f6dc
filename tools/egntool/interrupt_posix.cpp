// Noting the signals that ask a batch to stop, and stopping by them.
#include "tools/egntool/interrupt.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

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

long InterruptibleInputRead(void* buffer, size_t size) {
  // The stop signals are let in only while ppoll waits, so that one that comes just before the
  // wait ends it as well as one that comes during it (a read they interrupt would go on).
  sigset_t stops, before;
  sigemptyset(&stops);
  for (int signalNumber : STOP_SIGNALS) sigaddset(&stops, signalNumber);
  sigprocmask(SIG_BLOCK, &stops, &before);
  sigset_t waiting = before;
  for (int signalNumber : STOP_SIGNALS) sigdelset(&waiting, signalNumber);
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  long got = -1;
  while (!pendingSignal) {
    if (ppoll(&input, 1, nullptr, &waiting) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got = read(STDIN_FILENO, buffer, size);
    if (got >= 0 || (errno != EINTR && errno != EAGAIN)) break;
  }
  int error = errno;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return pendingSignal ? -1 : got;
}

void InterruptEnd(size_t handled, size_t total) {
  int signalNumber = pendingSignal;
  fflush(stdout);
  fprintf(stderr, "egntool: interrupted after %zu of %zu files\n", handled, total);
  fflush(stderr);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}
