// Reading EGN files for the egntool subcommands.
#include "tools/egntool/egn_file.h"

#include "tools/egntool/file_io.h"

// The fault's text, whole, however long the path.
static std::string EgnFaultReason(const std::string& path, EGNfault fault,
                                  const EGNheader& header) {
  std::vector<char> text(path.size() + EGN_FAULT_TEXT_ROOM);
  EGNcomposeFault(text.data(), text.size(), fault, path.c_str(), &header);
  return text.data();
}

int EgnFileRead(const std::string& path, EgnFile* file, std::string* reason) {
  if (!ReadWholeFile(path, &file->bytes, reason)) return 0;
  file->fault = EGNcheckHeader(file->bytes.data(), file->bytes.size(), &file->header);
  if (file->fault == EGN_FAULT_SHORT) {
    *reason = EgnFaultReason(path, file->fault, file->header);
    return 0;
  }
  return 1;
}

int EgnFileExpand(const std::string& path, const EgnFile& file, std::vector<unsigned char>* image,
                  std::string* reason) {
  EGNfault fault = file.fault;
  if (fault == EGN_FAULT_NONE) {
    image->assign(static_cast<size_t>(file.header.size) + EGN_SPARE_BYTES, 0);
    fault = EGNexpandFile(file.bytes.data(), file.bytes.size(), &file.header, image->data());
  }
  if (fault != EGN_FAULT_NONE) {
    *reason = EgnFaultReason(path, fault, file.header);
    return 0;
  }
  image->resize(file.header.size);
  return 1;
}
