// Ending a batch cleanly on SIGINT, SIGTERM and SIGHUP: the signal is noted, the files in hand are
// finished (their outputs complete, no temporary file left), and the batch ends with the signal.
#pragma once

#include <stddef.h>

// Notes the three signals from now on. A second signal ends the program at once.
void InterruptInstall(void);

// For a worker process: the three signals are left to the parent, which stops the batch; the
// worker ends once it has finished the file in hand and is handed no more.
void InterruptLeaveToParent(void);

// The signal noted so far; 0 when none came.
int InterruptPending(void);

// Says on standard error how many of total files were handled, then ends the program by the
// pending signal, so that its status is the usual one (128 + the signal in a shell).
void InterruptEnd(size_t handled, size_t total);
