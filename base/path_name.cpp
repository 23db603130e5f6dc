// Finding a path's drive and file name, double-byte aware.
#include "base/path_name.h"

#include <string.h>

#include "base/text_compose.h"

// Paths are walked by CharacterLength, as texts are cut: a lead byte directly before the
// terminating zero is a byte of its own, never a separator's first half.
size_t PathDriveLength(const char* path) { return (path[0] != '\0' && path[1] == ':') ? 2 : 0; }

size_t PathNameStart(const char* path) {
  size_t nameStart = PathDriveLength(path);
  for (size_t at = 0, step; (step = CharacterLength(path + at)) != 0; at += step) {
    if (step == 1 && (path[at] == '\\' || path[at] == '/') && at + 1 > nameStart) {
      nameStart = at + 1;
    }
  }
  return nameStart;
}

static const char ELLIPSIS[] = "...";

// Writes head bytes of path, the ellipsis and the tail from path + tailStart into buffer, which
// has room for them.
static void PathJoinShortened(char* buffer, const char* path, size_t head, size_t tailStart) {
  memcpy(buffer, path, head);
  memcpy(buffer + head, ELLIPSIS, sizeof ELLIPSIS - 1);
  strcpy(buffer + head + sizeof ELLIPSIS - 1, path + tailStart);
}

static int IsSeparatorAt(const char* path, size_t at, size_t step) {
  return step == 1 && (path[at] == '\\' || path[at] == '/');
}

// Where the longest tail that fits beside the first kept bytes starts: the first separator after
// them that leaves room enough; NO_TAIL when none does.
static const size_t NO_TAIL = static_cast<size_t>(-1);
static size_t PathTailStart(const char* path, size_t kept, size_t length, size_t room) {
  for (size_t at = 0, step; (step = CharacterLength(path + at)) != 0; at += step) {
    if (IsSeparatorAt(path, at, step) && at + 1 > kept &&
        kept + sizeof ELLIPSIS - 1 + length - at <= room) {
      return at;
    }
  }
  return NO_TAIL;
}

void PathShortened(char* buffer, size_t bufferSize, const char* path) {
  if (bufferSize == 0) return;
  size_t length = strlen(path);
  size_t room = bufferSize - 1;
  if (length <= room) {
    memcpy(buffer, path, length + 1);
    return;
  }
  // The start kept ends after the second separator: the root and the first folder.
  size_t head = 0;
  int separators = 0;
  for (size_t at = 0, step; (step = CharacterLength(path + at)) != 0; at += step) {
    if (IsSeparatorAt(path, at, step) && ++separators == 2) {
      head = at + 1;
      break;
    }
  }
  // The longest tail beside the start, or else without it; the name's at the least.
  size_t tail = head != 0 ? PathTailStart(path, head, length, room) : NO_TAIL;
  if (tail != NO_TAIL) {
    PathJoinShortened(buffer, path, head, tail);
    return;
  }
  tail = PathTailStart(path, 0, length, room);
  if (tail != NO_TAIL) {
    PathJoinShortened(buffer, path, 0, tail);
    return;
  }
  if (sizeof ELLIPSIS - 1 > room) {
    buffer[0] = '\0';
    return;
  }
  // The name alone is too long: its end, from the first character that leaves room enough.
  size_t start = PathNameStart(path);
  while (sizeof ELLIPSIS - 1 + length - start > room) start += CharacterLength(path + start);
  PathJoinShortened(buffer, path, 0, start);
}
