// Splitting paths into drive, directory, base name and extension, and composing output paths.
#include "viewer/output_naming.h"

#include <limits.h>
#include <string.h>

#include "base/text_compose.h"
#include "surface/zbimage.h"

// The byte length of the character at text; 0 at the end of the text. A lead byte directly
// before the terminating zero ends the text: it is not a character.
static size_t CharacterLength(const char* text) {
  if (text[0] == '\0') return 0;
  if (IsDBCSLeadByte(static_cast<BYTE>(text[0]))) return text[1] == '\0' ? 0 : 2;
  return 1;
}

void SplitPath(const char* path, char* drive, char* dir, char* name, char* ext) {
  size_t pathLength = strlen(path);
  size_t dirStart = (pathLength >= 2 && path[1] == ':') ? 2 : 0;
  CopyTextPart(drive, PATH_PART_SIZE, path, dirStart);

  // Character by character, so that the second byte of a double-byte character (0x5C in many
  // code page 932 characters) is never taken for a separator.
  size_t nameStart = dirStart;
  for (size_t at = 0, step; (step = CharacterLength(path + at)) != 0; at += step) {
    if (step == 1 && (path[at] == '\\' || path[at] == '/')) nameStart = at + 1;
  }
  if (nameStart < dirStart) nameStart = dirStart;
  CopyTextPart(dir, PATH_PART_SIZE, path + dirStart, nameStart - dirStart);

  size_t extStart = pathLength;
  for (size_t at = nameStart, step; (step = CharacterLength(path + at)) != 0; at += step) {
    if (step == 1 && path[at] == '.') extStart = at;
  }
  CopyTextPart(name, PATH_PART_SIZE, path + nameStart, extStart - nameStart);
  CopyTextPart(ext, PATH_PART_SIZE, path + extStart, pathLength - extStart);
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

void MakeSaveName(char* savePath, const char* sourcePath, const char* ext, int count, int number) {
  char drive[PATH_PART_SIZE], dir[PATH_PART_SIZE], name[PATH_PART_SIZE], oldExt[PATH_PART_SIZE];
  SplitPath(savePath, drive, dir, name, oldExt);
  char sourceDrive[PATH_PART_SIZE], sourceDir[PATH_PART_SIZE], sourceExt[PATH_PART_SIZE];
  SplitPath(sourcePath, sourceDrive, sourceDir, name, sourceExt);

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
  ComposeText(savePath, PATH_BUFFER_SIZE, "%s%s%s%s%s", drive, dir, name, suffix, ext);
}
