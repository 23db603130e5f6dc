// Standard output checked to the end.
#include "tools/egntool/standard_output.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <iostream>

#include "tools/egntool/batch.h"

static int writeError = 0;       // errno of the first failed write
static int failureReported = 0;  // 1: it was reported already

void StandardOutputWrite(const std::string& text) {
  if (writeError != 0) return;
  if (fwrite(text.data(), 1, text.size(), stdout) != text.size()) writeError = errno ? errno : EIO;
}

void StandardOutputFailed() {
  if (writeError == 0) writeError = EIO;
  failureReported = 1;
}

int StandardOutputFinish() {
  // The C++ stream (the usage, the version) writes through stdout, and its flush flushes it.
  errno = 0;
  std::cout.flush();
  int flushed = fflush(stdout) == 0 && !ferror(stdout);
  if (!flushed && writeError == 0) writeError = errno ? errno : EIO;
  if (writeError == 0) return 1;
  if (failureReported) return 0;
  BatchError(std::string("cannot write standard output: ") + strerror(writeError));
  return 0;
}
