// egntool pack: any files to EGN files.
#include "tools/egntool/cmd_pack.h"

#include <stdlib.h>
#include <sys/stat.h>

#include "egn/pack/egn_pack.h"
#include "surface/bmp_layout.h"
#include "tools/egntool/file_io.h"

// The most an EGN header can give as the expanded size.
static const uint64_t PACK_LARGEST_INPUT = 0xFFFFFFFFu;
static const char PACK_TOO_LARGE[] = "it is larger than an EGN file can hold (4 GiB - 1 bytes)";

static int PackFile(const std::string& source, const std::string& output, int set, int longForm,
                    EGNparse parse, std::string* reason, std::string* warning) {
  unsigned char* data = nullptr;
  size_t length = 0;
  if (!ReadWholeFile(source, PACK_LARGEST_INPUT, PACK_TOO_LARGE, &data, &length, reason)) return 0;
  // A file packed from a BMP image the viewer refuses would be a picture nobody can show.
  BmpFileLayout layout;
  BmpFault fault = BmpReadLayout(data, length, &layout);
  if (fault != BMP_FAULT_NONE)
    *warning = std::string("packed, but the viewer will not show it: ") + BmpFaultText(fault);
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  int packed = EGNpackParsed(data, length, set, longForm, parse, &file, &fileLength);
  free(data);
  if (!packed) {
    *reason = "not enough memory to pack it";
    return 0;
  }
  int written = WriteWholeFile(output, file, fileLength, reason);
  free(file);
  return written;
}

// The encoder's memory grows with its input: seven times the input's length at most, as measured
// on incompressible files of 100 MB.
static const uint64_t PACK_PEAK_PER_BYTE = 7;

static uint64_t PackPeak(const BatchFile& file) {
  struct stat status;
  if (stat(file.source.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<uint64_t>(status.st_size) * PACK_PEAK_PER_BYTE;
}

int RunPack(const BatchOptions& options, int set, int longForm, EGNparse parse,
            const std::vector<std::string>& files) {
  BatchCommand command = {
      ".EGN", "packed",
      [set, longForm, parse](const BatchFile& file, std::string* reason, std::string* warning) {
        return PackFile(file.source, file.output, set, longForm, parse, reason, warning);
      },
      PackPeak};
  return BatchRun(options, files, command);
}
