// Whole-file reading and writing for the egntool subcommands.
#include "tools/egntool/file_io.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "surface/file_replace.h"

// what, followed by the system's reason when there is one.
static std::string FileFailure(const std::string& what, int error) {
  return error ? what + ": " + strerror(error) : what;
}

int ReadWholeFile(const std::string& path, std::vector<unsigned char>* data, std::string* reason) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) {
    *reason = FileFailure("cannot open it", errno);
    return 0;
  }
  data->clear();
  unsigned char chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) data->insert(data->end(), chunk, chunk + got);
  int failed = ferror(file);
  int error = failed ? errno : 0;
  fclose(file);
  if (failed) {
    *reason = FileFailure("cannot read it", error);
    return 0;
  }
  return 1;
}

int WriteWholeFile(const std::string& path, const unsigned char* data, size_t length, std::string* reason) {
  if (path.size() >= PATH_BUFFER_SIZE) {
    *reason = "the output path " + path + " is too long";
    return 0;
  }
  FileReplace replace;
  errno = 0;
  if (!FileReplaceOpen(&replace, path.c_str())) {
    *reason = FileFailure("cannot create " + path, errno);
    return 0;
  }
  errno = 0;
  if (!FileReplaceWrite(&replace, data, length)) {
    *reason = FileFailure("cannot write " + path, errno);
    FileReplaceAbandon(&replace);
    return 0;
  }
  errno = 0;
  if (!FileReplaceCommit(&replace)) {
    *reason = FileFailure("cannot write " + path, errno);
    return 0;
  }
  return 1;
}
