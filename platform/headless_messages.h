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
};

// The message boxes shown since the last take, oldest first; the record is emptied.
std::vector<HeadlessMessage> HeadlessTakeMessages(void);
// From now on each message's text is also written to stream as one line; null stops it.
void HeadlessEchoMessages(FILE* stream);
