// egntool unpack: the BMP file image held in each EGN file, byte for byte.
#include "tools/egntool/cmd_unpack.h"

#include "tools/egntool/egn_file.h"
#include "tools/egntool/file_io.h"

static int UnpackFile(const BatchFile& file, std::string* reason, std::string*) {
  EgnFile egn;
  if (!EgnFileRead(file.source, &egn, reason)) return 0;
  std::vector<unsigned char> image;
  int expanded = EgnFileExpand(file.source, egn, &image, reason);
  EgnFileRelease(&egn);
  return expanded && WriteWholeFile(file.output, image.data(), image.size(), reason);
}

// The file read and the BMP file image expanded from it.
static uint64_t UnpackPeak(const BatchFile& file) {
  EgnFileSizes sizes = EgnFilePeek(file.source);
  return sizes.fileLength + sizes.imageSize;
}

int RunUnpack(const BatchOptions& options, const std::vector<std::string>& files) {
  return BatchRun(options, files, {".BMP", "unpacked", UnpackFile, UnpackPeak});
}
