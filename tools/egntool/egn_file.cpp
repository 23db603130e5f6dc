// Reading EGN files for the egntool subcommands.
#include "tools/egntool/egn_file.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

// The fault's text, whole, however long the path.
static std::string EgnFaultReason(const std::string& path, EGNfault fault,
                                  const EGNheader& header) {
  std::vector<char> text(path.size() + EGN_FAULT_TEXT_ROOM);
  EGNcomposeFault(text.data(), text.size(), fault, path.c_str(), &header);
  return text.data();
}

// what, followed by the system's reason when there is one.
static std::string EgnSystemReason(const std::string& what) {
  return errno ? what + ": " + strerror(errno) : what;
}

int EgnFileRead(const std::string& path, EgnFile* file, std::string* reason) {
  EGNreadEnd end = EGNreadInput(path.c_str(), &file->input);
  file->fault = end == EGN_READ_FAULT ? file->input.fault : EGN_FAULT_NONE;
  switch (end) {
    case EGN_READ_DONE:
      return 1;
    case EGN_READ_NOT_OPENED:
      *reason = EgnSystemReason("cannot open it");
      return 0;
    case EGN_READ_NOT_REGULAR:
      *reason = path + " is not a regular file";
      return 0;
    case EGN_READ_FAILED:
      *reason = EgnSystemReason("cannot read it");
      return 0;
    case EGN_READ_NO_MEMORY:
      *reason = "not enough memory to read it";
      return 0;
    case EGN_READ_FAULT:
      break;
  }
  if (file->fault == EGN_FAULT_SHORT) {
    *reason = EgnFaultReason(path, file->fault, file->input.header);
    return 0;
  }
  return 1;
}

void EgnFileRelease(EgnFile* file) {
  free(file->input.bytes);
  file->input.bytes = nullptr;
}

int EgnFileExpand(const std::string& path, const EgnFile& file, std::vector<unsigned char>* image,
                  std::string* reason) {
  EGNfault fault = file.fault;
  const EGNinput& input = file.input;
  if (fault == EGN_FAULT_NONE) {
    image->assign(static_cast<size_t>(input.header.size) + EGN_SPARE_BYTES, 0);
    fault = EGNexpandFile(input.bytes, input.length, &input.header, image->data());
  }
  if (fault != EGN_FAULT_NONE) {
    *reason = EgnFaultReason(path, fault, input.header);
    return 0;
  }
  image->resize(input.header.size);
  return 1;
}
