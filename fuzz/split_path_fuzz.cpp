// Fuzz target: SplitPath and MakeSaveName on any paths, under code page 932 and UTF-8. Every part
// buffer sits between guard bytes; the parts must stay inside them, be terminated, and join back
// into the path whenever they all fit.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "base/bytes.h"
#include "fuzz/fuzz_support.h"
#include "platform/testing/layer_testing.h"
#include "surface/zbimage.h"
#include "viewer/output_naming.h"

enum { GUARD_SIZE = 16, GUARD_BYTE = 0x5A, UNWRITTEN_BYTE = 0xA5 };

// A buffer of size bytes with guard bytes on either side, its own bytes not yet written.
struct GuardedBuffer {
  unsigned char* block;
  size_t size;
  char* text() { return reinterpret_cast<char*>(block) + GUARD_SIZE; }
};

static GuardedBuffer GuardedAllocate(size_t size) {
  GuardedBuffer buffer = {static_cast<unsigned char*>(malloc(size + 2 * GUARD_SIZE)), size};
  FuzzCheck(buffer.block != nullptr, "no memory for a buffer");
  memset(buffer.block, GUARD_BYTE, size + 2 * GUARD_SIZE);
  memset(buffer.text(), UNWRITTEN_BYTE, size);
  return buffer;
}

// Checks the guards and the terminating zero; returns the text and frees the buffer.
static std::string GuardedTake(GuardedBuffer buffer) {
  for (size_t i = 0; i < GUARD_SIZE; i++) {
    FuzzCheck(buffer.block[i] == GUARD_BYTE, "written before its buffer");
    FuzzCheck(buffer.block[GUARD_SIZE + buffer.size + i] == GUARD_BYTE, "written past its buffer");
  }
  FuzzCheck(memchr(buffer.text(), '\0', buffer.size) != nullptr,
            "a part without its terminating zero");
  std::string text = buffer.text();
  free(buffer.block);
  return text;
}

// 1 when text holds the single-byte character c, going character by character.
static int HoldsCharacter(const std::string& text, char c) {
  for (size_t at = 0; at < text.size(); at++) {
    if (IsDBCSLeadByte(static_cast<BYTE>(text[at]))) {
      if (at + 1 == text.size()) return 0;
      at++;
    } else if (text[at] == c) {
      return 1;
    }
  }
  return 0;
}

struct PathParts {
  std::string drive, dir, name, ext;
};

static PathParts CheckedSplit(const std::string& path) {
  // An exact-size copy, so a read past the terminating zero is caught.
  char* exact = static_cast<char*>(malloc(path.size() + 1));
  FuzzCheck(exact != nullptr, "no memory for the path");
  memcpy(exact, path.c_str(), path.size() + 1);
  GuardedBuffer parts[4];
  for (GuardedBuffer& part : parts) part = GuardedAllocate(PATH_PART_SIZE);
  int fits = SplitPath(exact, parts[0].text(), parts[1].text(), parts[2].text(), parts[3].text());
  free(exact);
  PathParts split = {GuardedTake(parts[0]), GuardedTake(parts[1]), GuardedTake(parts[2]),
                     GuardedTake(parts[3])};

  FuzzCheck(split.drive.empty() ||
                (split.drive.size() == 2 && path.compare(0, 2, split.drive) == 0 && path[1] == ':'),
            "the drive is not the path's first two bytes");
  FuzzCheck(!HoldsCharacter(split.name, '\\') && !HoldsCharacter(split.name, '/') &&
                !HoldsCharacter(split.ext, '\\') && !HoldsCharacter(split.ext, '/'),
            "a separator in the base name or the extension");
  FuzzCheck(split.ext.empty() || split.ext[0] == '.', "the extension does not start with its dot");
  FuzzCheck(!split.ext.empty() || !HoldsCharacter(split.name, '.'), "a dot left in the base name");
  FuzzCheck(split.ext.empty() || !HoldsCharacter(split.ext.substr(1), '.'), "not the last dot");
  std::string joined = split.drive + split.dir + split.name + split.ext;
  FuzzCheck(fits == (joined == path), "the result does not tell whether the parts fitted");
  if (joined.size() == path.size()) {
    FuzzCheck(joined == path, "the parts do not join back into the path");
  } else {
    // Only a part that reached its buffer's end may have been cut, less the character that did
    // not fit whole: two bytes at most under code page 932, four under UTF-8.
    FuzzCheck(joined.size() < path.size(), "the parts are longer than the path");
    size_t longest = split.dir.size();
    if (split.name.size() > longest) longest = split.name.size();
    if (split.ext.size() > longest) longest = split.ext.size();
    size_t longestCharacter = GetACP() == CP_UTF8 ? 4 : 2;
    FuzzCheck(longest + longestCharacter >= PATH_PART_SIZE, "a part was cut short of its buffer");
  }
  return split;
}

static const char SAVE_EXTENSION[] = ".BMP";

static void CheckMakeSaveName(const std::string& previous, const std::string& source, int count,
                              int number) {
  PathParts folder = CheckedSplit(previous);
  PathParts sourceParts = CheckedSplit(source);
  GuardedBuffer savePath = GuardedAllocate(PATH_BUFFER_SIZE);
  memcpy(savePath.text(), previous.c_str(), previous.size() + 1);
  char* exactSource = static_cast<char*>(malloc(source.size() + 1));
  FuzzCheck(exactSource != nullptr, "no memory for the source path");
  memcpy(exactSource, source.c_str(), source.size() + 1);
  int composed = MakeSaveName(savePath.text(), exactSource, SAVE_EXTENSION, count, number);
  free(exactSource);
  std::string made = GuardedTake(savePath);
  if (!composed) {
    FuzzCheck(made == previous, "a refused name changed the previous path");
    return;
  }

  std::string start = folder.drive + folder.dir + sourceParts.name;
  FuzzCheck(made.compare(0, start.size(), start) == 0,
            "not the old folder and the source's base name");
  if (count == 1)
    FuzzCheck(made == start + SAVE_EXTENSION, "a name that holds one image has a suffix");
  size_t extLength = sizeof SAVE_EXTENSION - 1;
  FuzzCheck(made.size() >= extLength &&
                made.compare(made.size() - extLength, extLength, SAVE_EXTENSION) == 0,
            "the name does not end in the extension");
}

// Byte 0 chooses the code page, bytes 1 to 8 the image count and number; the rest holds the
// previous output path and the source path, each ended by a zero byte or the input's end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  PlatformSetCodePage(data[0] & 1 ? 932 : 65001);
  int count = static_cast<int32_t>(ReadLE32(data + 1));
  int number = static_cast<int32_t>(ReadLE32(data + 5));
  std::string rest(reinterpret_cast<const char*>(data) + 9, size - 9);
  size_t end = rest.find('\0');
  std::string previous = rest.substr(0, end);
  std::string source = end == std::string::npos ? std::string() : rest.substr(end + 1);
  source = source.substr(0, source.find('\0'));
  CheckedSplit(previous);
  CheckedSplit(source);
  // The previous output path lives in a buffer of PATH_BUFFER_SIZE; the source path is a record's.
  if (previous.size() < PATH_BUFFER_SIZE && source.size() < PATH_BUFFER_SIZE) {
    CheckMakeSaveName(previous, source, count, number);
  }
  return 0;
}
