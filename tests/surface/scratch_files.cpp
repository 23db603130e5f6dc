// Scratch files for the tests: temporary folders, whole-file reads and writes, open handles.
#include "tests/surface/scratch_files.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

// mkdtemp fills in the X's of pattern in place and returns that same array, so pattern has to be a
// writable array and path has to copy the text before the array goes.
ScratchFolder::ScratchFolder() {
  char pattern[] = "/tmp/morvane-h3-XXXXXX";
  path = mkdtemp(pattern);
}

// Works depth first, because rmdir only takes an empty folder. lstat does not follow links, so a
// symbolic link to a folder is unlinked itself and its target stays whole.
static void RemoveTree(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode)) {
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // Following "." would recurse without end, and ".." would climb out of the scratch folder.
        if (name != "." && name != "..") RemoveTree(path + "/" + name);
      }
      closedir(dir);
    }
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

ScratchFolder::~ScratchFolder() { RemoveTree(path); }

std::string ScratchFolder::Path(const std::string& name) const { return path + "/" + name; }

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir promises no order; sorting lets callers compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

int FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Entries "." and ".." and the descriptor opendir holds are counted too, so the result suits
// comparing two calls, not reading alone.
int OpenFileCount() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) count++;
    closedir(dir);
  }
  return count;
}
