// Recording the message boxes the system shows, on every platform the tests run on: each box is
// answered OK at once and its text kept for the assertions.
#pragma once

#include <string>
#include <vector>

struct CapturedMessage {
  std::string text;
  std::string caption;
  unsigned style;
};

// Discards what was recorded so far; from now on every message box is recorded.
void CaptureMessagesBegin();
// The message boxes shown since CaptureMessagesBegin (or the last take), oldest first.
std::vector<CapturedMessage> CaptureMessagesTake();

// The number of GDI objects (DCs, bitmaps, palettes) the process holds now.
int LiveGdiObjectCount();
