// Reading EGN files for the egntool subcommands; failures are told by the loader's reports.
#include "tools/egntool/egn_file.h"

#include <stdlib.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include "egn/egn_load.h"
#include "surface/bmp_layout.h"
#include "tools/egntool/picture_load.h"
#include "tools/egntool/system.h"

int EgnFileRead(const std::string& path, EgnFile* file, std::string* reason) {
  EGNreadEnd end = EGNreadInput(path.c_str(), &file->input);
  file->fault = end == EGN_READ_FAULT ? file->input.fault : EGN_FAULT_NONE;
  // Only a file too short for its header cannot be described at all.
  if (end == EGN_READ_DONE || (end == EGN_READ_FAULT && file->fault != EGN_FAULT_SHORT)) return 1;
  PictureBeginWork();
  EGNreportRead(nullptr, path.c_str(), end, &file->input);
  *reason = PictureTakeMessages();
  return 0;
}

void EgnFileRelease(EgnFile* file) {
  free(file->input.bytes);
  file->input.bytes = nullptr;
}

// Enough of the stream for the BMP headers in any form the stream can take them, and the headers'
// bytes: the file header and the longest information header the format defines.
enum { EGN_PEEK_BYTES = 4096, EGN_PEEK_BMP_BYTES = 14 + 124 };

EgnFileSizes EgnFilePeek(const std::string& path) {
  EgnFileSizes sizes = {0, 0, 0};
  int fd = -1;
  uint64_t fileLength = 0;
  if (SystemOpenRegular(path, 0, &fd, &fileLength) != SYSTEM_OPENED) return sizes;
  unsigned char head[EGN_PEEK_BYTES];
  auto got = read(fd, head, sizeof head);
  close(fd);
  EGNheader header;
  if (got <= 0 || !EGNreadHeader(head, static_cast<size_t>(got), &header)) return sizes;
  sizes.fileLength = fileLength;
  sizes.imageSize = header.size;
  unsigned char bmp[EGN_PEEK_BMP_BYTES + EGN_SPARE_BYTES];
  uint32_t wanted = header.size;
  if (wanted > EGN_PEEK_BMP_BYTES) wanted = EGN_PEEK_BMP_BYTES;
  BmpFileLayout layout;
  if (header.type == 0 && header.set <= 9 &&
      EGNexpand(head + header.streamOffset, static_cast<size_t>(got) - header.streamOffset, bmp,
                wanted, header.set)) {
    BmpReadLayout(bmp, wanted, &layout);
    if (layout.described && layout.width > 0 && layout.height != 0 && layout.bitCount <= 32) {
      int64_t rows = layout.height < 0 ? -static_cast<int64_t>(layout.height) : layout.height;
      sizes.pictureBytes =
          ZBstride(layout.width, static_cast<int>(layout.bitCount)) * static_cast<uint64_t>(rows);
    }
  }
  return sizes;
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
    PictureBeginWork();
    EGNreportFault(nullptr, path.c_str(), fault, &input.header);
    *reason = PictureTakeMessages();
    return 0;
  }
  image->resize(input.header.size);
  return 1;
}
