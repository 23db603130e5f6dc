// Writing a file so that its target is replaced only by a complete file: the bytes go to a
// temporary file beside the target, which is moved over the target once it is whole and closed.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include "base/sizes.h"
#include "platform/win32.h"

enum { FILE_REPLACE_SUFFIX_SIZE = 16 };

struct FileReplace {
  FILE* file;
  char targetPath[PATH_BUFFER_SIZE];
  char tempPath[PATH_BUFFER_SIZE + FILE_REPLACE_SUFFIX_SIZE];
};

// Opens a new temporary file beside targetPath. Returns 0, creating nothing, when an existing
// target cannot be written or the temporary file cannot be made.
int FileReplaceOpen(FileReplace* replace, const char* targetPath);
// Returns 1 when all length bytes were written.
int FileReplaceWrite(FileReplace* replace, const void* data, size_t length);
// Closes the temporary file and moves it over the target. Returns 0, with the temporary file
// removed and the target untouched, when closing or moving fails.
int FileReplaceCommit(FileReplace* replace);
// Closes and removes the temporary file; the target is untouched.
void FileReplaceAbandon(FileReplace* replace);
