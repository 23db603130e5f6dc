// Running the built egntool on real files in a temporary folder, for the end-to-end tests.
#pragma once

#include <string>
#include <vector>

struct ToolRun {
  int status;  // exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs egntool with arguments, standard input empty; waits for it.
ToolRun RunEgntool(const std::vector<std::string>& arguments);
// Runs program (searched in PATH) with arguments, feeding it input on standard input.
ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& input);

// A new empty folder, removed with all it holds when the object goes.
struct TempFolder {
  std::string path;
  TempFolder();
  ~TempFolder();
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);
int PathExists(const std::string& path);
// The names in folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);
// The lines of text, without their line ends.
std::vector<std::string> TextLines(const std::string& text);
