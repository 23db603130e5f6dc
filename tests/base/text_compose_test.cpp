// Composing bounded texts, cut on character boundaries.
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "base/text_compose.h"
#include "tests/support/code_page.h"

namespace {

// 表 in code page 932: lead byte 0x95, second byte 0x5C.
#define HYO "\x95\x5C"
// é, あ and 😀 in UTF-8: two, three and four bytes.
#define E_ACUTE "\xC3\xA9"
#define A_HIRAGANA "\xE3\x81\x82"
#define SMILE "\xF0\x9F\x98\x80"

struct BoundaryCase {
  int codePage932;
  const char* text;
  size_t length;
  size_t boundary;
};

const BoundaryCase BOUNDARY_CASES[] = {
    {0, "abc", 3, 3},
    {0, "abc", 2, 2},
    {0, "a" E_ACUTE, 2, 1},
    {0, "a" E_ACUTE, 3, 3},
    {0, A_HIRAGANA A_HIRAGANA, 4, 3},
    {0, A_HIRAGANA A_HIRAGANA, 5, 3},
    {0, A_HIRAGANA A_HIRAGANA, 6, 6},
    {0, "x" SMILE, 4, 1},
    {0, "x" SMILE, 5, 5},
    {0, "\x80\x80\x80\x80\x80", 5, 5},  // stray continuation bytes stay, byte by byte
    {0, "a\xFF", 2, 2},                 // neither is a first byte: a byte of its own
    {0, "a\xE0\x80", 3, 3},  // the start of an overlong form is no character: bytes of their own
    {0, "a\xED\xA0", 3, 3},  // nor is the start of a surrogate
    {0,
     "\x95\x5C"
     "ab",
     1, 1},  // under UTF-8 no byte is a lead byte
    {1, HYO "ab", 1, 0},
    {1, HYO "ab", 2, 2},
    {1, HYO "ab", 3, 3},
    {1, "a" HYO HYO, 4, 3},
    {1, "a" HYO HYO, 5, 5},
    {1, "ab\x81", 3, 2},  // a lead byte at the cut is left out
    {1, "\xE0\x40\xFC\x40", 3, 2},
    {1, "\xA0\xDF", 2, 2},  // single-byte katakana
    {1, "", 0, 0},
};

TEST(CharacterBoundary, Table) {
  for (const BoundaryCase& c : BOUNDARY_CASES) {
    if (!UseCodePage(c.codePage932 ? 932 : 65001)) continue;
    EXPECT_EQ(CharacterBoundary(c.text, c.length), c.boundary) << c.text << " " << c.length;
  }
  UseCodePage(65001);
}

struct LengthCase {
  int codePage932;
  const char* text;
  size_t length;
};

const LengthCase LENGTH_CASES[] = {
    {0, "", 0},
    {0, "ab", 1},
    {0, E_ACUTE "a", 2},
    {0, A_HIRAGANA, 3},
    {0, SMILE, 4},
    {0, "\xE3\x81", 1},  // cut short: its first byte stands alone
    {0,
     "\xE3\x81"
     "a",
     1},
    {0,
     "\x80"
     "a",
     1},
    {0, HYO, 1},
    {0, "\xE0\x80\x80", 1},      // overlong: bytes of their own
    {0, "\xED\xA0\x80", 1},      // a surrogate
    {0, "\xF4\x90\x80\x80", 1},  // past U+10FFFF
    {1, HYO "a", 2},
    {1, "\x95", 1},  // a lead byte before the end
    {1, "\xA0", 1},
    {1, E_ACUTE, 1},  // 0xC3 is a single-byte katakana in code page 932
};

TEST(CharacterLength, Table) {
  for (const LengthCase& c : LENGTH_CASES) {
    if (!UseCodePage(c.codePage932 ? 932 : 65001)) continue;
    EXPECT_EQ(CharacterLength(c.text), c.length) << c.text;
  }
  UseCodePage(65001);
}

struct ComposeCase {
  int codePage932;
  size_t bufferSize;
  const char* argument;
  const char* expected;
  int whole;
};

const ComposeCase COMPOSE_CASES[] = {
    {0, 16, "abc", "[abc]", 1},
    {0, 6, "abcd", "[abcd", 0},
    {0, 5, "abc", "[abc", 0},
    {0, 1, "abc", "", 0},
    {0, 6, "ab" A_HIRAGANA, "[ab", 0},  // a long UTF-8 title never ends in half a character
    {0, 7, "ab" A_HIRAGANA, "[ab" A_HIRAGANA, 0},
    {1, 7, "ab" HYO "c", "[ab" HYO "c", 0},
    {1, 6, "ab" HYO "c", "[ab" HYO, 0},
    {1, 5, "ab" HYO "c", "[ab", 0},
    {1, 8, "ab" HYO, "[ab" HYO "]", 1},
};

TEST(ComposeText, BoundedAndCutOnCharacters) {
  for (const ComposeCase& c : COMPOSE_CASES) {
    if (!UseCodePage(c.codePage932 ? 932 : 65001)) continue;
    // Canary bytes after the buffer must survive.
    std::string storage(c.bufferSize + 4, '#');
    EXPECT_EQ(ComposeText(&storage[0], c.bufferSize, "[%s]", c.argument), c.whole);
    EXPECT_STREQ(storage.c_str(), c.expected);
    EXPECT_EQ(storage.substr(c.bufferSize), "####");
  }
  UseCodePage(65001);
}

TEST(CopyTextPart, CopiesAtMostLengthAndCuts) {
  CodePage932 codePage;
  if (!codePage.active) GTEST_SKIP() << "needs the ANSI code page 932";
  char buffer[5];
  EXPECT_EQ(CopyTextPart(buffer, sizeof buffer, "abcdef", 3), 1);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(CopyTextPart(buffer, sizeof buffer, "ab", 10), 1);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(CopyTextPart(buffer, sizeof buffer, "abc" HYO, 5), 0);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(CopyTextPart(buffer, sizeof buffer, "ab" HYO "c", 5), 0);
  EXPECT_STREQ(buffer, "ab" HYO);
  EXPECT_EQ(CopyTextPart(buffer, sizeof buffer, "xyz", 0), 1);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
