// Replacing a file only by a complete one: write beside it, then move over it.
#include "base/file_replace.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "base/text_compose.h"

// Temporary names tried beside the target: target.~1, target.~2, ...
enum { FILE_REPLACE_MAX_TRIES = 9999 };

// Any kind of entry counts: a folder in the target's place must be refused, not replaced.
static int PathExists(const char* path) {
  struct stat status;
  return stat(path, &status) == 0;
}

// An existing target must be writable; opening it for appending changes nothing in it.
static int TargetWritable(const char* path) {
  if (!PathExists(path)) return 1;
  FILE* file = fopen(path, "ab");
  if (file == nullptr) return 0;
  fclose(file);
  return 1;
}

int FileReplaceOpen(FileReplace* replace, const char* targetPath) {
  replace->file = nullptr;
  if (!CopyTextPart(replace->targetPath, sizeof replace->targetPath, targetPath,
                    strlen(targetPath))) {
    return 0;
  }
  if (!TargetWritable(targetPath)) return 0;
  for (int attempt = 1; attempt <= FILE_REPLACE_MAX_TRIES; attempt++) {
    ComposeText(replace->tempPath, sizeof replace->tempPath, "%s.~%d", targetPath, attempt);
    if (PathExists(replace->tempPath)) continue;
    replace->file = fopen(replace->tempPath, "wb");
    return replace->file != nullptr;
  }
  return 0;
}

int FileReplaceWrite(FileReplace* replace, const void* data, size_t length) {
  return fwrite(data, 1, length, replace->file) == length;
}

int FileReplaceCommit(FileReplace* replace) {
  int closed = fclose(replace->file) == 0;
  replace->file = nullptr;
  if (closed && MoveFileExA(replace->tempPath, replace->targetPath, MOVEFILE_REPLACE_EXISTING)) {
    return 1;
  }
  remove(replace->tempPath);
  return 0;
}

void FileReplaceAbandon(FileReplace* replace) {
  if (replace->file != nullptr) fclose(replace->file);
  replace->file = nullptr;
  remove(replace->tempPath);
}
