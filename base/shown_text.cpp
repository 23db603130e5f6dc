// Names as a terminal is given them: control characters and stray bytes as '?'.
#include "base/shown_text.h"

#include "base/text_compose.h"
#include "base/utf8.h"
#include "platform/win32.h"

static const char SHOWN_INSTEAD = '?';

// 1 when the character of length bytes at text would act on the terminal instead of being shown.
static int IsControlCharacter(const unsigned char* text, size_t length, int utf8) {
  // U+0080 to U+009F: the C1 controls, which some terminals act on as they do on ESC [.
  if (utf8 && length == 2 && text[0] == 0xC2 && text[1] <= 0x9F) return 1;
  // A byte below space inside a double-byte character of another code page cuts it short.
  for (size_t i = 0; i < length; i++) {
    if (text[i] < 0x20 || text[i] == 0x7F) return 1;
  }
  return 0;
}

std::string ShownText(const std::string& text) {
  int utf8 = GetACP() == CP_UTF8;
  std::string shown;
  shown.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const char* character = text.c_str() + at;
    size_t length = utf8 ? Utf8CharacterLength(character, text.size() - at, nullptr)
                         : CharacterLength(character);
    if (length == 0 ||
        IsControlCharacter(reinterpret_cast<const unsigned char*>(character), length, utf8)) {
      shown += SHOWN_INSTEAD;
      at += length == 0 ? 1 : length;
      continue;
    }
    shown.append(character, length);
    at += length;
  }
  return shown;
}
