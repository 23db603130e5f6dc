// Splitting paths into drive, directory, base name and extension, and composing output paths.
#include "viewer/output_naming.h"

#include <limits.h>
#include <string.h>

#include "base/path_name.h"
#include "base/sizes.h"
#include "base/text_compose.h"

int SplitPath(const char* path, char* drive, char* dir, char* name, char* ext) {
  size_t pathLength = strlen(path);
  size_t dirStart = PathDriveLength(path);
  int fits = CopyTextPart(drive, PATH_PART_SIZE, path, dirStart);
  size_t nameStart = PathNameStart(path);
  fits &= CopyTextPart(dir, PATH_PART_SIZE, path + dirStart, nameStart - dirStart);

  size_t extStart = pathLength;
  for (size_t at = nameStart, step; (step = CharacterLength(path + at)) != 0; at += step) {
    if (step == 1 && path[at] == '.') extStart = at;
  }
  fits &= CopyTextPart(name, PATH_PART_SIZE, path + nameStart, extStart - nameStart);
  fits &= CopyTextPart(ext, PATH_PART_SIZE, path + extStart, pathLength - extStart);
  return fits;
}

void ProgramDir(char* buffer) {
  char programPath[PATH_BUFFER_SIZE];
  DWORD length = GetModuleFileNameA(nullptr, programPath, sizeof programPath);
  // A path that cannot be had, or only cut, gives no folder: the current directory.
  if (length == 0 || length >= sizeof programPath) programPath[0] = '\0';
  char drive[PATH_PART_SIZE], dir[PATH_PART_SIZE], name[PATH_PART_SIZE], ext[PATH_PART_SIZE];
  SplitPath(programPath, drive, dir, name, ext);
  ComposeText(buffer, PATH_BUFFER_SIZE, "%s%s", drive, dir);
}

// The digits of the number suffix, by image count, so that the names of one file's images sort
// in order.
struct SuffixWidth {
  int countBelow;
  int digits;
};

static const SuffixWidth SUFFIX_WIDTHS[] = {
    {10, 1},
    {100, 2},
    {1000, 3},
    {INT_MAX, 1},
};

int MakeSaveName(char* savePath, const char* sourcePath, const char* ext, int count, int number) {
  char drive[PATH_PART_SIZE], dir[PATH_PART_SIZE], name[PATH_PART_SIZE], oldExt[PATH_PART_SIZE];
  int fits = SplitPath(savePath, drive, dir, name, oldExt);
  char sourceDrive[PATH_PART_SIZE], sourceDir[PATH_PART_SIZE], sourceExt[PATH_PART_SIZE];
  fits &= SplitPath(sourcePath, sourceDrive, sourceDir, name, sourceExt);

  char suffix[16] = "";
  if (count != 1) {
    int digits = 1;
    for (const SuffixWidth& width : SUFFIX_WIDTHS) {
      if (count < width.countBelow) {
        digits = width.digits;
        break;
      }
    }
    ComposeText(suffix, sizeof suffix, "_%0*d", digits, number);
  }
  // Composed aside, so that a path that does not fit never takes savePath's place cut short.
  char composed[PATH_BUFFER_SIZE];
  fits &= ComposeText(composed, sizeof composed, "%s%s%s%s%s", drive, dir, name, suffix, ext);
  if (fits) memcpy(savePath, composed, strlen(composed) + 1);
  return fits;
}
