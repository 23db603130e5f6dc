// egntool pack: any files to EGN files.
#include "tools/egntool/cmd_pack.h"

#include <stdlib.h>

#include "egn/egn_pack.h"
#include "tools/egntool/file_io.h"

static int PackFile(const std::string& source, const std::string& output, int set, int longForm,
                    std::string* reason) {
  std::vector<unsigned char> data;
  if (!ReadWholeFile(source, &data, reason)) return 0;
  if (static_cast<uint64_t>(data.size()) > 0xFFFFFFFFu) {
    *reason = "it is larger than an EGN file can hold (4 GiB - 1 bytes)";
    return 0;
  }
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  if (!EGNpack(data.data(), data.size(), set, longForm, &file, &fileLength)) {
    *reason = "not enough memory to pack it";
    return 0;
  }
  int written = WriteWholeFile(output, file, fileLength, reason);
  free(file);
  return written;
}

int RunPack(const BatchOptions& options, int set, int longForm,
            const std::vector<std::string>& files) {
  return BatchRun(
      options, files, ".EGN",
      [set, longForm](const std::string& source, const std::string& output, std::string* reason) {
        return PackFile(source, output, set, longForm, reason);
      });
}
