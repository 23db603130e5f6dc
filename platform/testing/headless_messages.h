// The headless host's message boxes: each one is answered OK at once and recorded, for tests to
// read back.
#pragma once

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
