// Fitting the progress line to the terminal: characters counted in terminal columns.
#include "tools/egntool/progress_line.h"

#include <stdint.h>

#include <vector>

#include "base/shown_text.h"
#include "base/utf8.h"

// Fits a prefix and a file name into a given number of terminal columns. The name goes through
// ShownText, is split into characters that each carry their width, and is kept whole if it fits.
// Otherwise an ellipsis replaces its middle, so that its start and end stay visible. The prefix is
// counted and cut by bytes, so it must be ASCII for the sums to hold.
static const char PROGRESS_ELLIPSIS[] = "...";

struct ProgressChar {
  std::string bytes;
  size_t columns;
};

// The ranges of characters a terminal shows two columns wide (East Asian wide and full-width).
static int ProgressIsWide(uint32_t c) {
  static const uint32_t WIDE[][2] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
      {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F},
      {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
  };
  for (const uint32_t* range : WIDE) {
    if (c >= range[0] && c <= range[1]) return 1;
  }
  return 0;
}

// Splits text into characters: well-formed UTF-8 characters, and single bytes for anything else.
static std::vector<ProgressChar> ProgressChars(const std::string& text) {
  std::vector<ProgressChar> chars;
  size_t i = 0;
  while (i < text.size()) {
    uint32_t code = static_cast<unsigned char>(text[i]);
    size_t length = Utf8CharacterLength(text.data() + i, text.size() - i, &code);
    // A length of zero would never move the loop on.
    if (length == 0) length = 1;
    ProgressChar c = {text.substr(i, length), 1};
    if (length > 1 && ProgressIsWide(code)) c.columns = 2;
    chars.push_back(c);
    i += length;
  }
  return chars;
}

std::string ProgressFit(const std::string& prefix, const std::string& name, size_t columns) {
  std::vector<ProgressChar> chars = ProgressChars(ShownText(name));
  size_t width = 0;
  for (const ProgressChar& c : chars) width += c.columns;
  std::string line = prefix;
  if (prefix.size() + width <= columns) {
    for (const ProgressChar& c : chars) line += c.bytes;
    return line;
  }
  size_t ellipsis = sizeof PROGRESS_ELLIPSIS - 1;
  // Without this return the unsigned subtraction below would wrap.
  if (columns < prefix.size() + ellipsis) return prefix.substr(0, columns);
  size_t room = columns - prefix.size() - ellipsis;
  // An odd column goes to the tail: 21 columns and a prefix of 7 leave room 11, so 5 and 6.
  size_t headRoom = room / 2, tailRoom = room - headRoom;
  size_t head = 0, used = 0;
  while (head < chars.size() && used + chars[head].columns <= headRoom)
    used += chars[head++].columns;
  // The tail grows backwards and stops at head, so no character appears twice; a wide character
  // that would overrun its side is left out, leaving that side a column short.
  size_t tail = chars.size();
  used = 0;
  while (tail > head && used + chars[tail - 1].columns <= tailRoom) used += chars[--tail].columns;
  for (size_t i = 0; i < head; i++) line += chars[i].bytes;
  line += PROGRESS_ELLIPSIS;
  for (size_t i = tail; i < chars.size(); i++) line += chars[i].bytes;
  return line;
}
