// Runs a fuzz target without libFuzzer: each file named on the command line, or each file in a
// folder named there, is passed to the target once, in an exact-size heap buffer so that the
// sanitizers see any read past its end. A finding aborts, so a clean exit means every input passed.
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/file_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int ReplayFile(const std::string& path) {
  std::vector<unsigned char> bytes;
  if (!FileReadBytes(path.c_str(), &bytes)) {
    fprintf(stderr, "cannot read %s\n", path.c_str());
    return 0;
  }
  // malloc(0) may give null; one byte keeps the pointer valid for an empty input.
  uint8_t* exact = static_cast<uint8_t*>(malloc(bytes.empty() ? 1 : bytes.size()));
  if (exact == nullptr) return 0;
  if (!bytes.empty()) memcpy(exact, bytes.data(), bytes.size());
  LLVMFuzzerTestOneInput(exact, bytes.size());
  free(exact);
  return 1;
}

// The files of folder, sorted, so that every run replays them in the same order.
static std::vector<std::string> FolderFiles(const std::string& folder) {
  std::vector<std::string> files;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string path = folder + "/" + entry->d_name;
      struct stat info;
      if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) files.push_back(path);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

int main(int argc, char** argv) {
  size_t replayed = 0;
  for (int i = 1; i < argc; i++) {
    struct stat info;
    if (stat(argv[i], &info) != 0) {
      fprintf(stderr, "no such file or folder: %s\n", argv[i]);
      return 1;
    }
    std::vector<std::string> files =
        S_ISDIR(info.st_mode) ? FolderFiles(argv[i]) : std::vector<std::string>{argv[i]};
    for (const std::string& file : files) {
      if (!ReplayFile(file)) return 1;
      replayed++;
    }
  }
  printf("replayed %zu inputs\n", replayed);
  return replayed > 0 ? 0 : 1;
}
