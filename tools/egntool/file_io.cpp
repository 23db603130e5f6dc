// Whole-file reading and writing for the egntool subcommands.
#include "tools/egntool/file_io.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/file_read.h"
#include "base/file_replace.h"

// what, followed by the system's reason when there is one.
static std::string FileFailure(const std::string& what, int error) {
  return error ? what + ": " + strerror(error) : what;
}

// Only a regular file is read: a pipe could keep the reader waiting forever, and a device could
// be endless. Opening does not wait for a pipe's writer.
int ReadWholeFile(const std::string& path, std::vector<unsigned char>* data, std::string* reason) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *reason = FileFailure("cannot open it", errno);
    return 0;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    *reason = path + " is not a regular file";
    return 0;
  }
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    *reason = FileFailure("cannot open it", errno);
    close(fd);
    return 0;
  }
  unsigned char* bytes;
  size_t length;
  int read = FileReadStream(file, &bytes, &length);
  int error = errno;
  fclose(file);
  if (!read) {
    *reason = FileFailure("cannot read it", error);
    return 0;
  }
  data->assign(bytes, bytes + length);
  free(bytes);
  return 1;
}

int WriteWholeFile(const std::string& path, const unsigned char* data, size_t length,
                   std::string* reason) {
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
