// Scratch files for the tests: a temporary folder of their own, whole-file reads and writes.
#pragma once

#include <string>
#include <vector>

// A new empty folder in the system's temporary directory, removed with everything in it when the
// object goes.
struct ScratchFolder {
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // The path of name inside the folder.
  std::string Path(const std::string& name) const;
  // Writes the file name in the folder; returns its path.
  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const;
  std::string WriteText(const std::string& name, const std::string& text) const;
  // The names in the folder, sorted.
  std::vector<std::string> Names() const;
  std::string path;
};

// The whole file; empty when it cannot be read.
std::vector<unsigned char> ReadFileBytes(const std::string& path);
std::string ReadFileText(const std::string& path);
// Makes or replaces the file with exactly these bytes. A file that cannot be written whole is a
// test failure; returns 1 when it was.
int WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
int WriteFileText(const std::string& path, const std::string& text);
int FileExists(const std::string& path);
// Makes one folder; returns 1 when it was made.
int MakeFolder(const std::string& path);
// The names in folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);
