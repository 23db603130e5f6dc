// The program's own texts in the form of the ANSI code page in force, the 932 form made by the
// build from the one UTF-8 source.
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/code_page.h"
#include "ui/ui_texts.h"

namespace {

// ファイルを読み込む and すべてのファイル, byte by byte, whatever this file is compiled to.
const char OPEN_TITLE_IN_932[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x93\xC7\x82\xDD\x8D\x9E\x82\xDE";
const char OPEN_TITLE_IN_UTF8[] =
    "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92\xE8\xAA\xAD\xE3\x81\xBF\xE8\xBE"
    "\xBC\xE3\x82\x80";
const char ALL_FILES_IN_932[] = "\x82\xB7\x82\xD7\x82\xC4\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B";

// The filter's pairs up to the empty string that ends them.
std::string FilterPairs(const char* filter) {
  std::string pairs;
  for (const char* at = filter; *at != '\0'; at += strlen(at) + 1) pairs += std::string(at) + "|";
  return pairs;
}

TEST(NativeText, EachCodePageGetsItsForm) {
  if (UseCodePage(932)) {
    EXPECT_STREQ(NATIVE_TEXT(OPEN_TITLE), OPEN_TITLE_IN_932);
    EXPECT_EQ(FilterPairs(NATIVE_TEXT(OPEN_FILTER)),
              std::string("EGN file (*.EGN)|*.EGN|") + ALL_FILES_IN_932 + "|*.*|");
  }
  if (UseCodePage(CP_UTF8)) {
    EXPECT_STREQ(NATIVE_TEXT(OPEN_TITLE), OPEN_TITLE_IN_UTF8);
  }
  UseCodePage(CP_UTF8);
}

}  // namespace
