// egntool unpack: the BMP file image held in each EGN file, byte for byte.
#include "tools/egntool/cmd_unpack.h"

#include "tools/egntool/egn_file.h"
#include "tools/egntool/file_io.h"

static int UnpackFile(const std::string& source, const std::string& output, std::string* reason) {
  EgnFile file;
  std::vector<unsigned char> image;
  return EgnFileRead(source, &file, reason) && EgnFileExpand(source, file, &image, reason) &&
         WriteWholeFile(output, image.data(), image.size(), reason);
}

int RunUnpack(const BatchOptions& options, const std::vector<std::string>& files) {
  return BatchRun(options, files, ".BMP", UnpackFile);
}
