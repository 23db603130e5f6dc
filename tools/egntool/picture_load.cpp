// Loading an EGN file as the viewer loads it; the headless host records the messages it shows.
#include "tools/egntool/picture_load.h"

#include <errno.h>
#include <string.h>

#include "egn/egn_load.h"
#include "platform/headless_messages.h"

void PictureBeginWork() {
  HeadlessTakeMessages();
  errno = 0;
}

std::string PictureTakeMessages() {
  std::string texts;
  for (const HeadlessMessage& message : HeadlessTakeMessages()) {
    if (!texts.empty()) texts += "; ";
    texts += message.text;
    if (message.error != 0) texts += std::string(": ") + strerror(message.error);
  }
  return texts;
}

int PictureLoad(const std::string& source, ZBimage* image, std::string* reason) {
  PictureBeginWork();
  if (EGNload(nullptr, image, source.c_str(), 1)) return 1;
  *reason = PictureTakeMessages();
  return 0;
}
