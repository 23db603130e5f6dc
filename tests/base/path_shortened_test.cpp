// Paths shortened for a title: whole when they fit, else the middle of the folder part left out,
// the file name kept, cut on character boundaries of the code page.
#include <string>

#include <gtest/gtest.h>

#include "base/path_name.h"
#include "tests/support/code_page.h"

namespace {

// 表 in code page 932 (second byte 0x5C); あ in UTF-8.
#define HYO "\x95\x5C"
#define A_HIRAGANA "\xE3\x81\x82"

struct ShortenCase {
  int codePage932;
  const char* path;
  size_t bufferSize;
  const char* shortened;
};

const ShortenCase SHORTEN_CASES[] = {
    {0, "C:\\Games\\Red\\CG\\001.EGN", 64, "C:\\Games\\Red\\CG\\001.EGN"},
    {0, "C:\\Games\\Red\\CG\\001.EGN", 24, "C:\\Games\\Red\\CG\\001.EGN"},
    {0, "C:\\Games\\Red\\CG\\001.EGN", 23, "C:\\Games\\...\\001.EGN"},
    {0, "C:\\Games\\Red\\Blue\\CG\\001.EGN", 28, "C:\\Games\\...\\CG\\001.EGN"},
    {0, "C:\\Games\\Redder\\Blue\\CG\\001.EGN", 29, "C:\\Games\\...\\Blue\\CG\\001.EGN"},
    {0, "C:\\Games\\Red\\Blue\\CG\\001.EGN", 29, "C:\\Games\\Red\\Blue\\CG\\001.EGN"},
    // Too short for the start: as much of the end as fits.
    {0, "C:\\Games\\Red\\CG\\001.EGN", 20, "...\\Red\\CG\\001.EGN"},
    {0, "C:\\Games\\Red\\CG\\001.EGN", 12, "...\\001.EGN"},
    // Too short for the whole name: its end.
    {0, "C:\\Games\\Red\\CG\\001.EGN", 11, "...001.EGN"},
    {0, "C:\\Games\\Red\\CG\\001.EGN", 8, "....EGN"},
    {0, "C:\\Games\\Red\\CG\\001.EGN", 4, "..."},
    {0, "C:\\Games\\Red\\CG\\001.EGN", 3, ""},
    {0, "/home/me/pictures/a/b/001.EGN", 24, "/home/.../a/b/001.EGN"},
    {0, "/home/me/pictures/a/b/001.EGN", 20, "/home/.../b/001.EGN"},
    {0, "C:\\a\\" A_HIRAGANA A_HIRAGANA ".EGN", 15, "...\\" A_HIRAGANA A_HIRAGANA ".EGN"},
    {0, "C:\\a\\" A_HIRAGANA A_HIRAGANA ".EGN", 14, "..." A_HIRAGANA A_HIRAGANA ".EGN"},
    {0, "C:\\a\\" A_HIRAGANA A_HIRAGANA ".EGN", 12, "..." A_HIRAGANA ".EGN"},
    // The 0x5C second byte of 表 separates nothing.
    {1, "C:\\" HYO "\\" HYO "\\x\\" HYO HYO ".EGN", 18, "...\\" HYO "\\x\\" HYO HYO ".EGN"},
    {1, "C:\\" HYO "\\" HYO "\\x\\" HYO HYO ".EGN", 11, "..." HYO ".EGN"},
};

TEST(PathShortened, Table) {
  for (const ShortenCase& c : SHORTEN_CASES) {
    if (!UseCodePage(c.codePage932 ? 932 : 65001)) continue;
    std::string buffer(c.bufferSize + 1, '#');
    PathShortened(&buffer[0], c.bufferSize, c.path);
    EXPECT_STREQ(buffer.c_str(), c.shortened) << c.path << " in " << c.bufferSize;
    EXPECT_EQ(buffer[c.bufferSize], '#') << "written past the buffer";
  }
  UseCodePage(65001);
}

}  // namespace
