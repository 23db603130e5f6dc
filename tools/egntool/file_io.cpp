// Whole-file reading and writing for the egntool subcommands.
#include "tools/egntool/file_io.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/file_replace.h"

// what, followed by the system's reason when there is one.
static std::string FileFailure(const std::string& what, int error) {
  return error ? what + ": " + strerror(error) : what;
}

// Reads length bytes from fd into buffer; 1 when all of them came, and no byte after them.
static int ReadExactly(int fd, unsigned char* buffer, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t got = read(fd, buffer + done, length - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return 0;
    done += static_cast<size_t>(got);
  }
  unsigned char beyond;
  ssize_t got;
  do {
    got = read(fd, &beyond, 1);
  } while (got < 0 && errno == EINTR);
  return got == 0;
}

// Only a regular file is read: a pipe could keep the reader waiting forever, and a device could
// be endless. Opening does not wait for a pipe's writer.
int ReadWholeFile(const std::string& path, uint64_t largest, const char* tooLarge,
                  unsigned char** data, size_t* length, std::string* reason) {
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
  uint64_t size = static_cast<uint64_t>(status.st_size);
  if (size > largest || size >= SIZE_MAX) {
    close(fd);
    *reason = tooLarge;
    return 0;
  }
  // One byte more than the file, so that an empty file needs no special case.
  unsigned char* bytes = static_cast<unsigned char*>(malloc(static_cast<size_t>(size) + 1));
  if (bytes == nullptr) {
    close(fd);
    *reason = FileFailure("cannot read it", ENOMEM);
    return 0;
  }
  errno = 0;
  int whole = ReadExactly(fd, bytes, static_cast<size_t>(size));
  int error = errno;
  close(fd);
  if (!whole) {
    free(bytes);
    *reason = error != 0 ? FileFailure("cannot read it", error)
                         : "cannot read it: its length changed while it was read";
    return 0;
  }
  *data = bytes;
  *length = static_cast<size_t>(size);
  return 1;
}

int WriteWholeFile(const std::string& path, const unsigned char* data, size_t length,
                   std::string* reason) {
  const FilePiece piece = {data, length};
  return WriteFilePieces(path, &piece, 1, reason);
}

static int writeIntoExisting = 0;

void FileWriteIntoExisting(int into) { writeIntoExisting = into; }

static int IsRegularFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

static int WriteAll(int fd, const unsigned char* data, size_t length) {
  while (length > 0) {
    ssize_t put = write(fd, data, length);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return 0;
    data += put;
    length -= static_cast<size_t>(put);
  }
  return 1;
}

// The pieces written into the regular file at path: opened (never made), cut to nothing and
// written; emptied again when writing fails, so no half-written file is ever read.
static int WritePiecesInto(const std::string& path, const FilePiece* pieces, int count,
                           std::string* reason) {
  // Not blocking: a pipe or device put there since the check must not stall the open.
  int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *reason = FileFailure("cannot open " + path, errno);
    return 0;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    *reason = path + " is not a regular file";
    close(fd);
    return 0;
  }
  errno = 0;
  int written = ftruncate(fd, 0) == 0;
  for (int i = 0; written && i < count; i++)
    written = WriteAll(fd, pieces[i].data, pieces[i].length);
  if (!written) {
    *reason = FileFailure("cannot write " + path, errno);
    if (ftruncate(fd, 0) != 0) *reason += "; it is left half written";
  }
  if (close(fd) != 0 && written) {
    *reason = FileFailure("cannot write " + path, errno);
    written = 0;
  }
  return written;
}

int WriteFilePieces(const std::string& path, const FilePiece* pieces, int count,
                    std::string* reason) {
  if (writeIntoExisting && IsRegularFile(path)) return WritePiecesInto(path, pieces, count, reason);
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
  for (int i = 0; i < count; i++) {
    errno = 0;
    if (!FileReplaceWrite(&replace, pieces[i].data, pieces[i].length)) {
      *reason = FileFailure("cannot write " + path, errno);
      FileReplaceAbandon(&replace);
      return 0;
    }
  }
  errno = 0;
  if (!FileReplaceCommit(&replace)) {
    *reason = FileFailure("cannot write " + path, errno);
    return 0;
  }
  return 1;
}
