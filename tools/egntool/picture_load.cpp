// Loading an EGN file as the viewer loads it; the headless host records the messages it shows.
#include "tools/egntool/picture_load.h"

#include "egn/egn_load.h"
#include "platform/headless_messages.h"

std::string PictureTakeMessages() {
  std::string texts;
  for (const HeadlessMessage& message : HeadlessTakeMessages()) {
    if (!texts.empty()) texts += "; ";
    texts += message.text;
  }
  return texts;
}

int PictureLoad(const std::string& source, ZBimage* image, std::string* reason) {
  HeadlessTakeMessages();
  if (EGNload(nullptr, image, source.c_str(), 1)) return 1;
  *reason = PictureTakeMessages();
  return 0;
}
