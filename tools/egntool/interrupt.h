// Ending a batch cleanly when asked to stop (SIGINT, SIGTERM and SIGHUP; on Windows Ctrl+C,
// Ctrl+Break and the console closing): the request is noted, the files in hand are finished
// (their outputs complete, no temporary file left), and the batch ends as stopped programs end.
#pragma once

#include <stddef.h>

// Notes stop requests from now on. A second one ends the program at once.
void InterruptInstall(void);

// For a worker process: stop requests are left to the parent, which stops the batch; the worker
// ends once it has finished the file in hand and is handed no more.
void InterruptLeaveToParent(void);

// Nonzero once a stop was asked for.
int InterruptPending(void);

// Reads up to size bytes of standard input, waiting for them only until a stop is asked (after
// InterruptInstall): the count of bytes read, 0 at the input's end, -1 when reading failed
// (errno set, and on Windows the last error) or a stop was asked, before or during the wait
// (InterruptPending() then nonzero).
long InterruptibleInputRead(void* buffer, size_t size);

// Says on standard error how many of total files were handled, then ends the program with the
// status a stopped program has: by the pending signal (128 + the signal in a shell), on Windows
// STATUS_CONTROL_C_EXIT.
void InterruptEnd(size_t handled, size_t total);
