// Whole-file reading and writing for the egntool subcommands.
#include "tools/egntool/file_io.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include "base/file_failure.h"
#include "base/file_read.h"
#include "base/file_replace.h"
#include "tools/egntool/picture_load.h"
#include "tools/egntool/system.h"
#include "tools/egntool/system_reason.h"

// what, followed by the system's reason when there is one.
static std::string FileFailure(const std::string& what, int error) {
  return error ? what + ": " + strerror(error) : what;
}

int ReadWholeFile(const std::string& path, uint64_t largest, const char* tooLarge,
                  unsigned char** data, size_t* length, std::string* reason) {
  DWORD error;
  FileReadEnd end = FileReadAll(path.c_str(), largest, data, length, &error);
  if (end == FILE_READ_DONE) return 1;
  if (end == FILE_READ_TOO_LARGE) {
    *reason = tooLarge;
    return 0;
  }
  PictureBeginWork();
  ReportReadFailure(nullptr, path.c_str(), end, error);
  *reason = PictureTakeMessages();
  return 0;
}

int WriteWholeFile(const std::string& path, const unsigned char* data, size_t length,
                   std::string* reason) {
  const FilePiece piece = {data, length};
  return WriteFilePieces(path, &piece, 1, reason);
}

static int writeIntoExisting = 0;
static int keepExisting = 0;

void FileWriteKeepExisting(int keep) { keepExisting = keep; }

int FileWriteKeepsExisting() { return keepExisting; }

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
  int fd = -1;
  uint64_t size = 0;
  SystemReasonClear();
  SystemOpenEnd opened = SystemOpenRegular(path, 1, &fd, &size);
  if (opened != SYSTEM_OPENED) {
    std::string why = SystemReason();
    *reason = opened == SYSTEM_NOT_REGULAR ? path + " is not a regular file"
              : why.empty()                ? "cannot open " + path
                                           : "cannot open " + path + ": " + why;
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

// A failure of a write through a temporary file, reported with the reason of the call that failed
// as the BMP writer reports it.
static int WriteFailed(int (*report)(HWND, const char*, DWORD), const std::string& path,
                       DWORD error, std::string* reason) {
  PictureBeginWork();
  report(nullptr, path.c_str(), error);
  *reason = PictureTakeMessages();
  return 0;
}

int WriteFilePieces(const std::string& path, const FilePiece* pieces, int count,
                    std::string* reason) {
  if (writeIntoExisting && IsRegularFile(path)) return WritePiecesInto(path, pieces, count, reason);
  FileReplace replace;
  if (!FileReplaceOpen(&replace, path.c_str(), keepExisting)) {
    return WriteFailed(ReportOpenWriteFailure, path, GetLastError(), reason);
  }
  for (int i = 0; i < count; i++) {
    if (!FileReplaceWrite(&replace, pieces[i].data, pieces[i].length)) {
      DWORD error = GetLastError();
      FileReplaceAbandon(&replace);
      return WriteFailed(ReportWriteFailure, path, error, reason);
    }
  }
  if (!FileReplaceCommit(&replace)) {
    return WriteFailed(ReportWriteFailure, path, GetLastError(), reason);
  }
  return 1;
}
