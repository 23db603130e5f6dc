// Message capture and the GDI object count on the headless host.
#include "tests/support/message_capture.h"

#include "platform/testing/headless_messages.h"
#include "platform/testing/layer_testing.h"

void CaptureMessagesBegin() { HeadlessTakeMessages(); }

std::vector<CapturedMessage> CaptureMessagesTake() {
  std::vector<CapturedMessage> captured;
  for (const HeadlessMessage& message : HeadlessTakeMessages()) {
    captured.push_back({message.text, message.caption, message.style});
  }
  return captured;
}

int LiveGdiObjectCount() { return PlatformLiveGdiObjects(); }
