// The headless host's HostMessageBox: no display, so the box is recorded and answered OK.
#include "platform/testing/headless_messages.h"

#include <errno.h>

#include <utility>

#include "platform/host/host.h"

static std::vector<HeadlessMessage> recordedMessages;

int HostMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  int error = errno;
  HeadlessMessage message = {text, caption, type, owner};
  recordedMessages.push_back(std::move(message));
  // Recording the box leaves errno as the caller had it.
  errno = error;
  return IDOK;
}

std::vector<HeadlessMessage> HeadlessTakeMessages(void) {
  std::vector<HeadlessMessage> taken;
  taken.swap(recordedMessages);
  return taken;
}
