// Scratch files for the tests: temporary folders, whole-file reads and writes, open handles.
#pragma once

#include <string>
#include <vector>

// A new empty folder, removed with everything in it when the object goes.
struct ScratchFolder {
  ScratchFolder();
  ~ScratchFolder();
  std::string Path(const std::string& name) const;
  std::vector<std::string> Names() const;  // sorted
  std::string path;
};

std::vector<unsigned char> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
int FileExists(const std::string& path);
// Open file descriptors of this process.
int OpenFileCount();
