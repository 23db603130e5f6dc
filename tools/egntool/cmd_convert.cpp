// egntool convert: each EGN file loaded from a cleared image record as the viewer loads it, and
// written as the viewer's Save writes it, under the viewer's output name.
#include "tools/egntool/cmd_convert.h"

#include <string.h>

#include "egn/egn_load.h"
#include "platform/headless_messages.h"
#include "surface/bmp_writer.h"

// The texts of the message boxes the system showed since the last call, as one line.
static std::string TakeMessageTexts() {
  std::string texts;
  for (const HeadlessMessage& message : HeadlessTakeMessages()) {
    if (!texts.empty()) texts += "; ";
    texts += message.text;
  }
  return texts;
}

static int ConvertFile(const std::string& source, const std::string& output, std::string* reason) {
  ZBimage image;
  memset(&image, 0, sizeof image);
  HeadlessTakeMessages();
  int converted = 0;
  if (!EGNload(nullptr, &image, source.c_str(), 1)) {
    *reason = TakeMessageTexts();
  } else if (!ZBsave(nullptr, output.c_str(), &image)) {
    *reason = TakeMessageTexts();
  } else {
    converted = 1;
  }
  ZBfree(nullptr, &image);
  return converted;
}

int RunConvert(const BatchOptions& options, const std::vector<std::string>& files) {
  return BatchRun(options, files, ".BMP", ConvertFile);
}
