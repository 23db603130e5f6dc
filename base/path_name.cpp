// Finding a path's drive and file name, double-byte aware.
#include "base/path_name.h"

#include <string.h>

#include "platform/win32.h"

size_t PathCharacterLength(const char* text) {
  if (text[0] == '\0') return 0;
  if (IsDBCSLeadByte(static_cast<BYTE>(text[0]))) return text[1] == '\0' ? 0 : 2;
  return 1;
}

size_t PathDriveLength(const char* path) { return (path[0] != '\0' && path[1] == ':') ? 2 : 0; }

size_t PathNameStart(const char* path) {
  size_t nameStart = PathDriveLength(path);
  for (size_t at = 0, step; (step = PathCharacterLength(path + at)) != 0; at += step) {
    if (step == 1 && (path[at] == '\\' || path[at] == '/') && at + 1 > nameStart) {
      nameStart = at + 1;
    }
  }
  return nameStart;
}
