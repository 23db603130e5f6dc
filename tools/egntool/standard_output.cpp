// Standard output checked to the end.
#include "tools/egntool/standard_output.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <iostream>

#include "tools/egntool/batch.h"
#include "tools/egntool/system_reason.h"

static int writeFailed = 0;      // a write failed: nothing more is written
static int failureReported = 0;  // 1: it was reported already
static std::string failure;      // what the first failed write says

std::string StandardOutputFailureText() {
  std::string reason = SystemReason();
  return "cannot write standard output: " + (reason.empty() ? strerror(EIO) : reason);
}

static void StandardOutputFails() {
  if (writeFailed) return;
  writeFailed = 1;
  failure = StandardOutputFailureText();
}

void StandardOutputWrite(const std::string& text) {
  if (writeFailed) return;
  SystemReasonClear();
  if (fwrite(text.data(), 1, text.size(), stdout) != text.size()) StandardOutputFails();
}

void StandardOutputFailed() {
  writeFailed = 1;
  failureReported = 1;
}

int StandardOutputFinish() {
  // The C++ stream (the usage, the version) writes through stdout, and its flush flushes it.
  SystemReasonClear();
  std::cout.flush();
  if (fflush(stdout) != 0 || ferror(stdout)) StandardOutputFails();
  if (!writeFailed) return 1;
  if (failureReported) return 0;
  BatchError(failure);
  return 0;
}
