// Replacing a file only by a complete one: write beside it, flush, then move over it.
#include "base/file_replace.h"

#include <errno.h>
#include <string.h>

#include "base/path_name.h"
#include "base/text_compose.h"

// Temporary names tried beside the target: a dot, as much of the target's name as leaves room
// for "~N", and "~N" (.pic.~1 for pic.BMP), never longer than the target's name beyond the
// first nine tries, so a target the system takes has a temporary name it takes too.
enum { FILE_REPLACE_MAX_TRIES = 9999, FILE_REPLACE_SURE_TRIES = 9 };

// Windows refuses to replace a file that another program holds open, if only for a moment
// (another egntool making sure it may replace it, a scanner reading a file just written): the
// move is tried again over about a second before it fails.
enum { FILE_REPLACE_MOVE_TRIES = 40, FILE_REPLACE_MOVE_PAUSE = 25 };

// The largest piece one WriteFile call takes.
static const size_t FILE_REPLACE_LARGEST_WRITE = 1u << 30;

static int foundExisting = 0;

int FileReplaceTakeFoundExisting(void) {
  int found = foundExisting;
  foundExisting = 0;
  return found;
}

static int NameTaken(DWORD error) {
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

// Closes handle keeping the error of the failure being reported.
static void CloseKeepingError(HANDLE handle) {
  DWORD error = GetLastError();
  int savedErrno = errno;
  CloseHandle(handle);
  SetLastError(error);
  errno = savedErrno;
}

// Opens an existing target to prove it may be written (as the viewer's Save always required) and
// to serve as the template of the new file's attributes; a link is not opened. Returns 1 with
// *existing set, or with INVALID_HANDLE_VALUE when no file is there; 0 when one is there that
// cannot be replaced.
static int OpenExistingTarget(const char* path, HANDLE* existing) {
  // A link at the target is replaced itself: what it names is never opened, whatever it is.
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    *existing = INVALID_HANDLE_VALUE;
    return 1;
  }
  *existing = CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (*existing == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if (GetFileType(*existing) == FILE_TYPE_DISK) return 1;
  // A device or a pipe at the target's name is not a file to put a picture in.
  CloseHandle(*existing);
  *existing = INVALID_HANDLE_VALUE;
  SetLastError(ERROR_ACCESS_DENIED);
  errno = EACCES;
  return 0;
}

// Creates the first free temporary name beside the target, in no form an existing entry.
static HANDLE CreateTemporary(FileReplace* replace, HANDLE attributesFrom) {
  const char* target = replace->targetPath;
  size_t nameStart = PathNameStart(target);
  const char* name = target + nameStart;
  size_t nameLength = strlen(name);
  for (int attempt = 1; attempt <= FILE_REPLACE_MAX_TRIES; attempt++) {
    char tag[16];
    ComposeText(tag, sizeof tag, "~%d", attempt);
    size_t tagLength = 1 + strlen(tag);
    size_t kept = nameLength > tagLength ? CharacterBoundary(name, nameLength - tagLength) : 0;
    if (!ComposeText(replace->tempPath, sizeof replace->tempPath, "%.*s.%.*s%s",
                     static_cast<int>(nameStart), target, static_cast<int>(kept), name, tag) ||
        (attempt > FILE_REPLACE_SURE_TRIES && tagLength > nameLength)) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      errno = ENAMETOOLONG;
      break;
    }
    // Hidden on Windows (elsewhere the leading dot hides it); the move shows it again.
    HANDLE file = CreateFileA(replace->tempPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, attributesFrom);
    if (file != INVALID_HANDLE_VALUE || !NameTaken(GetLastError())) return file;
  }
  replace->tempPath[0] = '\0';
  return INVALID_HANDLE_VALUE;
}

int FileReplaceOpen(FileReplace* replace, const char* targetPath, int keepExisting) {
  replace->file = INVALID_HANDLE_VALUE;
  replace->keepExisting = keepExisting;
  replace->gathered = 0;
  replace->tempPath[0] = '\0';
  if (!CopyTextPart(replace->targetPath, sizeof replace->targetPath, targetPath,
                    strlen(targetPath))) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    errno = ENAMETOOLONG;
    return 0;
  }
  if (keepExisting && GetFileAttributesA(targetPath) != INVALID_FILE_ATTRIBUTES) {
    foundExisting = 1;
    SetLastError(ERROR_ALREADY_EXISTS);
    errno = EEXIST;
    return 0;
  }
  HANDLE existing;
  if (!OpenExistingTarget(targetPath, &existing)) return 0;
  replace->file = CreateTemporary(replace, existing);
  if (existing != INVALID_HANDLE_VALUE) CloseKeepingError(existing);
  return replace->file != INVALID_HANDLE_VALUE;
}

static int WriteBytes(HANDLE file, const unsigned char* data, size_t length) {
  while (length > 0) {
    size_t piece = length < FILE_REPLACE_LARGEST_WRITE ? length : FILE_REPLACE_LARGEST_WRITE;
    DWORD written = 0;
    if (!WriteFile(file, data, static_cast<DWORD>(piece), &written, nullptr) || written != piece) {
      return 0;
    }
    data += piece;
    length -= piece;
  }
  return 1;
}

static int WriteGathered(FileReplace* replace) {
  size_t gathered = replace->gathered;
  replace->gathered = 0;
  return WriteBytes(replace->file, replace->block, gathered);
}

int FileReplaceWrite(FileReplace* replace, const void* data, size_t length) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (length <= sizeof replace->block - replace->gathered) {
    memcpy(replace->block + replace->gathered, bytes, length);
    replace->gathered += length;
    return 1;
  }
  return WriteGathered(replace) && WriteBytes(replace->file, bytes, length);
}

static int MoveOverTarget(const FileReplace* replace) {
  DWORD flags = replace->keepExisting ? 0 : MOVEFILE_REPLACE_EXISTING;
  for (int attempt = 1;; attempt++) {
    if (MoveFileExA(replace->tempPath, replace->targetPath, flags)) return 1;
    DWORD error = GetLastError();
    if (attempt == FILE_REPLACE_MOVE_TRIES ||
        (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) {
      return 0;
    }
    Sleep(FILE_REPLACE_MOVE_PAUSE);
  }
}

int FileReplaceCommit(FileReplace* replace) {
  // Without the flush a power cut could leave the name on data that never reached the disk: the
  // old file gone, or a new one empty, which a rerun would then keep as existing.
  int done = WriteGathered(replace) && FlushFileBuffers(replace->file);
  if (done) {
    done = CloseHandle(replace->file);
  } else {
    CloseKeepingError(replace->file);
  }
  replace->file = INVALID_HANDLE_VALUE;
  DWORD attributes = done ? GetFileAttributesA(replace->tempPath) : INVALID_FILE_ATTRIBUTES;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN)) {
    DWORD shown = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN);
    done = SetFileAttributesA(replace->tempPath, shown != 0 ? shown : FILE_ATTRIBUTE_NORMAL);
  }
  if (done) {
    done = MoveOverTarget(replace);
    if (!done && replace->keepExisting && NameTaken(GetLastError())) foundExisting = 1;
  }
  if (!done) FileReplaceAbandon(replace);
  return done;
}

void FileReplaceAbandon(FileReplace* replace) {
  if (replace->file != INVALID_HANDLE_VALUE) CloseKeepingError(replace->file);
  replace->file = INVALID_HANDLE_VALUE;
  DWORD error = GetLastError();
  int savedErrno = errno;
  if (replace->tempPath[0] != '\0') DeleteFileA(replace->tempPath);
  SetLastError(error);
  errno = savedErrno;
}
