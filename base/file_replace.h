// Writing a file so that its target is replaced only by a complete file: the bytes go to a
// temporary file beside the target, made exclusively and never through a link, which is moved
// over the target once it is whole and flushed to the disk.
#pragma once

#include <stddef.h>

#include "base/sizes.h"
#include "platform/win32.h"

// Writes are gathered into blocks of this size.
enum { FILE_REPLACE_BLOCK_SIZE = 65536 };

struct FileReplace {
  HANDLE file;  // the temporary file; INVALID_HANDLE_VALUE when none is open
  int keepExisting;
  size_t gathered;
  char targetPath[PATH_BUFFER_SIZE];
  char tempPath[PATH_BUFFER_SIZE];  // ".NAM~N" beside the target: hidden, never a picture's name
  unsigned char block[FILE_REPLACE_BLOCK_SIZE];
};

// 1 when, since the last call, an open or a commit failed because a file was at its target while
// it was kept: the target appeared, the work did not fail. Each call starts afresh.
int FileReplaceTakeFoundExisting(void);

// Opens a new temporary file beside targetPath; it takes the permission bits of a target that
// exists. With keepExisting 1 no file that exists at the target, or appears there before the move,
// is ever replaced (the open or the commit fails instead); with 0, as the viewer's Save does, an
// existing target is replaced. Returns 0, creating nothing, when an existing target cannot be
// written (a folder, a device, a file that may not be written) or the temporary file cannot be
// made.
int FileReplaceOpen(FileReplace* replace, const char* targetPath, int keepExisting);
// Returns 1 when all length bytes were written.
int FileReplaceWrite(FileReplace* replace, const void* data, size_t length);
// Closes the temporary file and moves it over the target once its data has reached the disk, so
// that the target is, after any crash or power cut, the old file (or none) or the whole new one;
// that the move itself lasts is the folder's flush (the caller's, once for many files). Returns 0,
// with the temporary file removed and the target untouched, when writing, flushing, closing or
// moving fails.
int FileReplaceCommit(FileReplace* replace);
// Closes and removes the temporary file; the target is untouched.
void FileReplaceAbandon(FileReplace* replace);
