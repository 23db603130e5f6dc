// Scratch files for the tests: a temporary folder of their own, whole-file reads and writes.
#include "tests/support/scratch_folder.h"

#include <stdio.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "base/file_read.h"

// Paths are passed to the C library as they are: on Windows it reads them in the ANSI code page,
// as the system under test does.

ScratchFolder::ScratchFolder() {
  // With an error_code the filesystem calls report a failure instead of throwing. The loop is then
  // skipped, the test fails below and path stays empty.
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  std::random_device random;
  // Making the folder is also the test for a free name: MakeFolder fails on one that exists, so
  // two test programs running at once cannot get the same folder. Another random number is tried
  // after each failure, up to 100 times.
  for (int attempt = 0; attempt < 100 && !error; attempt++) {
    std::string candidate = (base / ("morvane-test-" + std::to_string(random()))).string();
    if (MakeFolder(candidate)) {
      path = candidate;
      return;
    }
  }
  ADD_FAILURE() << "no scratch folder could be made in " << base.string();
}

ScratchFolder::~ScratchFolder() {
  // The constructor made no folder and has already reported that.
  if (path.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(path, error);
  EXPECT_FALSE(error) << path << ": " << error.message();
}

std::string ScratchFolder::Path(const std::string& name) const {
  // name is appended as it is, so it may lead through subfolders, as "sub/deeper/file" does; those
  // must be made first.
  return path + static_cast<char>(std::filesystem::path::preferred_separator) + name;
}

std::string ScratchFolder::Write(const std::string& name,
                                 const std::vector<unsigned char>& bytes) const {
  std::string file = Path(name);
  // A failed write is recorded as a test failure in WriteWhole, and the path is returned all the
  // same.
  WriteFileBytes(file, bytes);
  return file;
}

std::string ScratchFolder::WriteText(const std::string& name, const std::string& text) const {
  std::string file = Path(name);
  WriteFileText(file, text);
  return file;
}

std::vector<std::string> ScratchFolder::Names() const { return FolderNames(path); }

std::string ReadFileText(const std::string& path) {
  std::vector<unsigned char> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

static int WriteWhole(const std::string& path, const void* data, size_t length) {
  // Binary mode keeps Windows from turning each "\n" into "\r\n", and "w" empties a file that
  // already exists.
  FILE* file = fopen(path.c_str(), "wb");
  // An empty vector's data may be null, which fwrite must not be given even for no bytes.
  int written = file != nullptr && (length == 0 || fwrite(data, 1, length, file) == length);
  // The bytes may still be in the stream's buffer after fwrite, so a full disk can show only when
  // fclose writes them out. The file is closed after a short write too.
  if (file != nullptr && fclose(file) != 0) written = 0;
  if (!written) ADD_FAILURE() << "cannot write " << path;
  return written;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::vector<unsigned char> bytes;
  FileReadBytes(path.c_str(), &bytes);
  return bytes;
}

int WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  return WriteWhole(path, bytes.data(), bytes.size());
}

int WriteFileText(const std::string& path, const std::string& text) {
  return WriteWhole(path, text.data(), text.size());
}

int FileExists(const std::string& path) {
  struct stat info;
  // Holds for folders as well, so a test can ask whether a scratch folder is gone.
  return stat(path.c_str(), &info) == 0;
}

// Gives 0 when the name is already taken or the parent folder is missing: only the last part of
// the path is made.
int MakeFolder(const std::string& path) {
#ifdef _WIN32
  return _mkdir(path.c_str()) == 0;
#else
  return mkdir(path.c_str(), 0755) == 0;
#endif
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // Advancing with increment(error) instead of ++ keeps a read error from throwing; it ends the
  // loop and is reported below, and the names found so far are returned.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  EXPECT_FALSE(error) << folder << ": " << error.message();
  // The iterator gives the names in no fixed order, so they are sorted to be compared with a
  // written list.
  std::sort(names.begin(), names.end());
  return names;
}
