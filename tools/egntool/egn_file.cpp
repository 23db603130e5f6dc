// Reading EGN files for the egntool subcommands.
#include "tools/egntool/egn_file.h"

#include "tools/egntool/file_io.h"

int EgnFileRead(const std::string& path, std::vector<unsigned char>* file, EGNheader* header,
                std::string* reason) {
  if (!ReadWholeFile(path, file, reason)) return 0;
  if (!EGNreadHeader(file->data(), file->size(), header)) {
    *reason = "it is shorter than its EGN header";
    return 0;
  }
  return 1;
}

int EgnFileExpand(const std::vector<unsigned char>& file, const EGNheader& header,
                  std::vector<unsigned char>* image, std::string* reason) {
  if (header.type != 0) {
    *reason = "type " + std::to_string(header.type) + " is not supported";
    return 0;
  }
  if (header.set >= EGN_SET_COUNT) {
    *reason = "parameter set " + std::to_string(header.set) + " does not exist";
    return 0;
  }
  if (header.size > EGN_LARGEST_SIZE) {
    *reason = "its expanded size of " + std::to_string(header.size) + " bytes is above 1 GiB";
    return 0;
  }
  image->assign((size_t)header.size + EGN_SPARE_BYTES, 0);
  if (!EGNexpand(file.data() + header.streamOffset, file.size() - header.streamOffset, image->data(),
                 header.size, header.set)) {
    *reason = "its stream ends before " + std::to_string(header.size) + " bytes are expanded";
    return 0;
  }
  image->resize(header.size);
  return 1;
}
