// morvane_rc: reads a .rc file and writes the C++ tables the Win32 layer's resources come from.
//   morvane_rc [-I FOLDER]... INPUT.rc OUTPUT.cpp [DEPFILE]
// The depfile names the .rc and icon files read, so the build reruns it when an icon changes.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "tools/rc/rc_emit.h"
#include "tools/rc/rc_parse.h"

static int WriteText(const char* path, const std::string& text) {
  FILE* file = fopen(path, "wb");
  if (file == nullptr) return 0;
  int ok = fwrite(text.data(), 1, text.size(), file) == text.size();
  return fclose(file) == 0 && ok;
}

static std::string DepfileText(const char* output, const RcResources& resources) {
  std::string text = output;
  text += ":";
  for (const std::string& input : resources.inputs) {
    text += " ";
    for (char c : input) {
      if (c == ' ' || c == '\\' || c == '#' || c == ':') text += '\\';
      text += c;
    }
  }
  return text + "\n";
}

int main(int argc, char** argv) {
  std::vector<std::string> searchFolders;
  int first = 1;
  while (first + 1 < argc && strcmp(argv[first], "-I") == 0) {
    searchFolders.push_back(argv[first + 1]);
    first += 2;
  }
  argc -= first - 1;
  argv += first - 1;
  if (argc != 3 && argc != 4) {
    fprintf(stderr, "usage: morvane_rc [-I FOLDER]... INPUT.rc OUTPUT.cpp [DEPFILE]\n");
    return 2;
  }
  RcResources resources;
  std::string error;
  if (!RcParseFile(argv[1], searchFolders, &resources, &error)) {
    fprintf(stderr, "morvane_rc: %s\n", error.c_str());
    return 1;
  }
  const char* failed = nullptr;
  if (!WriteText(argv[2], RcEmitTables(resources, argv[1]))) {
    failed = argv[2];
  } else if (argc == 4 && !WriteText(argv[3], DepfileText(argv[2], resources))) {
    failed = argv[3];
  }
  if (failed != nullptr) {
    fprintf(stderr, "morvane_rc: cannot write %s\n", failed);
    return 1;
  }
  return 0;
}
