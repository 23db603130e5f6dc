// The one strict UTF-8 reader: every boundary of the well-formed ranges, from both sides.
#include <stdint.h>
#include <string.h>

#include <memory>

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace {

// Feeds byte sequences to Utf8CharacterLength and Utf8CutShort and checks that the two agree on
// what each sequence is. A row is either a whole character with its length and value, a beginning
// that more bytes could complete, or neither. Both functions see the same exact copy of the bytes.
struct Utf8Case {
  const char* name;
  const char* bytes;
  size_t length;  // the bytes handed over; the text may go on past them
  // 0 when the bytes do not start with a well-formed character; value is then not compared.
  size_t characterLength;
  uint32_t value;
  // 1 only when every byte so far could belong to a character: E3 81 waits for a third byte, but
  // E0 80 is already overlong and gives 0.
  int cutShort;
};

// Some literals are split before a letter such as A because a hex escape would take it as a
// further digit. The length is given apart from the text, so a zero byte can count as a character
// and E3 81 82 can be handed over as two bytes.
const Utf8Case UTF8_CASES[] = {
    {"no bytes", "", 0, 0, 0, 0},
    {"ASCII", "A", 1, 1, 0x41, 0},
    {"zero byte", "\0", 1, 1, 0, 0},
    {"only the first character",
     "\xC3\xA9"
     "A",
     3, 2, 0xE9, 0},
    {"smallest of two bytes", "\xC2\x80", 2, 2, 0x80, 0},
    {"largest of two bytes", "\xDF\xBF", 2, 2, 0x7FF, 0},
    {"overlong zero", "\xC0\x80", 2, 0, 0, 0},
    {"overlong of two bytes", "\xC1\xBF", 2, 0, 0, 0},
    {"smallest of three bytes", "\xE0\xA0\x80", 3, 3, 0x800, 0},
    {"overlong of three bytes", "\xE0\x9F\xBF", 3, 0, 0, 0},
    {"last before the surrogates", "\xED\x9F\xBF", 3, 3, 0xD7FF, 0},
    {"first surrogate", "\xED\xA0\x80", 3, 0, 0, 0},
    {"last surrogate", "\xED\xBF\xBF", 3, 0, 0, 0},
    {"first after the surrogates", "\xEE\x80\x80", 3, 3, 0xE000, 0},
    {"largest of three bytes", "\xEF\xBF\xBF", 3, 3, 0xFFFF, 0},
    {"smallest of four bytes", "\xF0\x90\x80\x80", 4, 4, 0x10000, 0},
    {"overlong of four bytes", "\xF0\x8F\xBF\xBF", 4, 0, 0, 0},
    {"emoji", "\xF0\x9F\x98\x80", 4, 4, 0x1F600, 0},
    {"largest of all", "\xF4\x8F\xBF\xBF", 4, 4, 0x10FFFF, 0},
    {"past U+10FFFF", "\xF4\x90\x80\x80", 4, 0, 0, 0},
    {"first byte past F4", "\xF5\x80\x80\x80", 4, 0, 0, 0},
    {"FF", "\xFF", 1, 0, 0, 0},
    {"stray continuation byte",
     "\x80"
     "A",
     2, 0, 0, 0},
    {"continuation byte missing", "\xE3\x41\x82", 3, 0, 0, 0},
    {"cut after one byte", "\xE3", 1, 0, 0, 1},
    {"cut after two bytes", "\xE3\x81\x82", 2, 0, 0, 1},
    {"cut after three of four", "\xF0\x9F\x98\x80", 3, 0, 0, 1},
    {"overlong cut short is no character", "\xE0\x80", 2, 0, 0, 0},
    {"surrogate cut short is no character", "\xED\xA0", 2, 0, 0, 0},
    {"past U+10FFFF cut short is no character", "\xF4\x90", 2, 0, 0, 0},
    {"whole character is not cut", "\xE3\x81\x82", 3, 3, 0x3042, 0},
};

TEST(Utf8, WellFormedCharactersAndEverythingElse) {
  for (const Utf8Case& c : UTF8_CASES) {
    SCOPED_TRACE(c.name);
    // A heap copy of exactly the bytes handed over, so that a read past them is caught.
    std::unique_ptr<char[]> exact(new char[c.length ? c.length : 1]);
    memcpy(exact.get(), c.bytes, c.length);
    // Larger than U+10FFFF, so no decoded character can equal it; finding it afterwards shows that
    // a refused sequence left value untouched.
    uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(Utf8CharacterLength(exact.get(), c.length, &value), c.characterLength);
    EXPECT_EQ(value, c.characterLength ? c.value : 0xDEADBEEF);
    // The value pointer may be null when only the length is wanted, and the length must not
    // change.
    EXPECT_EQ(Utf8CharacterLength(exact.get(), c.length, nullptr), c.characterLength);
    EXPECT_EQ(Utf8CutShort(exact.get(), c.length), c.cutShort);
  }
}

}  // namespace
