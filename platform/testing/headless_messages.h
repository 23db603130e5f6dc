// The headless host's message boxes: each one is answered OK at once and recorded, for tests and
// for egntool to read back.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "platform/win32.h"

struct HeadlessMessage {
  std::string text, caption;
  UINT style;
  HWND owner;
  // errno as the box was shown: for a box that reports a failure of the system, its reason when
  // the caller cleared errno before the work that failed.
  int error;
};

// The message boxes shown since the last take, oldest first; the record is emptied.
std::vector<HeadlessMessage> HeadlessTakeMessages(void);
// From now on each message's text is also written to stream as one line; null stops it.
void HeadlessEchoMessages(FILE* stream);
