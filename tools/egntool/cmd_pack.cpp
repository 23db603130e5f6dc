// egntool pack: any files to EGN files.
#include "tools/egntool/cmd_pack.h"

#include <stdlib.h>
#include <string.h>

#include "egn/pack/egn_pack.h"
#include "surface/bmp_intake.h"
#include "tools/egntool/file_io.h"
#include "tools/egntool/picture_load.h"

// Runs the viewer's intake on data: a file packed from a BMP image it refuses would be a picture
// nobody can show. Returns the intake's reason, empty when it accepts the image.
static std::string PackIntakeRefusal(const std::vector<unsigned char>& data) {
  ZBimage image;
  memset(&image, 0, sizeof image);
  PictureBeginWork();
  std::string refusal;
  if (!ZBmake2(nullptr, &image, data.data(), data.size(), 0)) refusal = PictureTakeMessages();
  ZBfree(nullptr, &image);
  return refusal;
}

static int PackFile(const std::string& source, const std::string& output, int set, int longForm,
                    EGNparse parse, std::string* reason, std::string* warning) {
  std::vector<unsigned char> data;
  if (!ReadWholeFile(source, &data, reason)) return 0;
  if (static_cast<uint64_t>(data.size()) > 0xFFFFFFFFu) {
    *reason = "it is larger than an EGN file can hold (4 GiB - 1 bytes)";
    return 0;
  }
  std::string refusal = PackIntakeRefusal(data);
  if (!refusal.empty()) *warning = "packed, but the viewer will not show it: " + refusal;
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  if (!EGNpackParsed(data.data(), data.size(), set, longForm, parse, &file, &fileLength)) {
    *reason = "not enough memory to pack it";
    return 0;
  }
  int written = WriteWholeFile(output, file, fileLength, reason);
  free(file);
  return written;
}

int RunPack(const BatchOptions& options, int set, int longForm, EGNparse parse,
            const std::vector<std::string>& files) {
  BatchCommand command = {
      ".EGN", "packed",
      [set, longForm, parse](const BatchFile& file, std::string* reason, std::string* warning) {
        return PackFile(file.source, file.output, set, longForm, parse, reason, warning);
      }};
  return BatchRun(options, files, command);
}
