// Names as a terminal is given them: control characters and stray bytes become '?', characters
// of every script stay, under UTF-8 and under code page 932.
#include <gtest/gtest.h>

#include <string>

#include "base/shown_text.h"
#include "tests/support/code_page.h"

namespace {

struct ShownCase {
  int codePage932;
  std::string text;
  std::string shown;
};

const ShownCase SHOWN_CASES[] = {
    {0, "plain.EGN", "plain.EGN"},
    {0, "new\nline\r.EGN", "new?line?.EGN"},
    {0, "\x1b[2J\x1b]0;title\a.EGN", "?[2J?]0;title?.EGN"},
    {0, "tab\tdel\x7f.EGN", "tab?del?.EGN"},
    {0, std::string("nul\0.EGN", 8), "nul?.EGN"},
    {0,
     "c1\xc2\x9b"
     "31m\xc2\x85.EGN",
     "c1?31m?.EGN"},  // CSI and NEL as UTF-8
    {0, "bad\xff\xfe\x80.EGN", "bad???.EGN"},
    {0, "cut\xe6\x97", "cut??"},                   // a character cut short at the end
    {0, "over\xc0\xaf\xed\xa0\x80", "over?????"},  // an overlong '/' and a surrogate
    {0, u8"café é\u00a0", u8"café é\u00a0"},       // U+00A0 follows the C1 range and is shown
    {0, u8"한글 日本語 🙂.EGN", u8"한글 日本語 🙂.EGN"},
    {1, "\x93\xfa\x96\x7b.EGN", "\x93\xfa\x96\x7b.EGN"},  // 日本 in code page 932
    {1, "\xb6\xc5.EGN", "\xb6\xc5.EGN"},                  // half-width katakana
    {1, "\x93\n\x1b.EGN", "??.EGN"},  // a lead byte before a control character, then ESC
};

TEST(ShownText, Table) {
  for (const ShownCase& c : SHOWN_CASES) {
    if (!UseCodePage(c.codePage932 ? 932 : 65001)) continue;
    EXPECT_EQ(ShownText(c.text), c.shown) << c.text;
  }
  UseCodePage(65001);
}

}  // namespace
