// Loading an EGN file as the viewer loads it; the reporter, in record-only mode, keeps the texts.
#include "tools/egntool/picture_load.h"

#include "base/report.h"
#include "egn/egn_load.h"

void PictureBeginWork() { ReportTake(nullptr, 0); }

std::string PictureTakeMessages() {
  char texts[4 * MESSAGE_BUFFER_SIZE];
  if (ReportTake(texts, sizeof texts) == 0) return std::string();
  return texts;
}

int PictureLoad(const std::string& source, ZBimage* image, std::string* reason) {
  PictureBeginWork();
  if (EGNload(nullptr, image, source.c_str(), 1)) return 1;
  *reason = PictureTakeMessages();
  return 0;
}
