// EGNreadHeader on whole files: both forms, the unsupported types, and files shorter than their
// header.
#include <gtest/gtest.h>

#include <vector>

#include "egn/codec/egn_format.h"
#include "tests/support/expand_guarded.h"
#include "tests/support/hex_bytes.h"

namespace {

// One stored file and the header expected from it; when result is 0 the fields after it are
// placeholders that the test doesn't compare.
struct HeaderCase {
  const char* name;
  const char* file;
  int result;
  int set;
  int type;
  int shortForm;
  uint32_t size;
  size_t streamOffset;
};

// The first stored byte, complemented, holds the form in its top bit, the type in the next three
// and the set in the low four: 46 becomes B9, so short form, type 3, set 9. A short form's size is
// the next three bytes complemented, so FF FF FE gives 1.
const HeaderCase HEADER_CASES[] = {
    {"short form", "7F FF FF F4 C0 41 42 20 02 10 0A", 1, 0, 0, 1, 11, 4},
    {"long form, bytes 1-3 unused, size stored as is", "FC 12 34 56 00 00 00 0B", 1, 3, 0, 0, 11,
     8},
    {"long form, size above the short form's", "FC FF FF FF 12 34 56 78 00", 1, 3, 0, 0, 0x12345678,
     8},
    {"type 7, long form", "8F FF FF FF 00 00 00 00", 1, 0, 7, 0, 0, 8},
    {"type 7, short form", "0F FF FF FF", 1, 0, 7, 1, 0, 4},
    {"type 3, short form, set 9", "46 FF FF FE", 1, 9, 3, 1, 1, 4},
    {"set 10 is read as it is", "75 FF FF FE", 1, 10, 0, 1, 1, 4},
    {"largest short size", "7F 00 00 00", 1, 0, 0, 1, 0xFFFFFF, 4},
    {"short form of exactly 4 bytes", "7F FF FF FF", 1, 0, 0, 1, 0, 4},
    {"long form of 7 bytes", "FC 12 34 56 00 00 00", 0, 0, 0, 0, 0, 0},
    {"long form of 4 bytes", "FF FF FF FF", 0, 0, 0, 0, 0, 0},
    {"3 bytes", "7F FF FF", 0, 0, 0, 0, 0, 0},
    {"1 byte", "7F", 0, 0, 0, 0, 0, 0},
    {"empty", "", 0, 0, 0, 0, 0, 0},
};

TEST(EgnHeader, BothFormsAndShortFiles) {
  for (const HeaderCase& c : HEADER_CASES) {
    SCOPED_TRACE(c.name);
    const std::vector<unsigned char> stored = HexBytes(c.file);
    // EGNreadHeader changes the bytes in place, so stored stays untouched to compare with.
    std::vector<unsigned char> file(stored);
    EGNheader header = {};
    ASSERT_EQ(EGNreadHeader(file.empty() ? nullptr : file.data(), file.size(), &header), c.result);
    // Only the first four bytes are complemented, and only when they all exist.
    for (size_t i = 0; i < file.size(); i++) {
      // This is checked for refused files too: the 7-byte long form fails, yet its first four
      // bytes must come back complemented, while a 3-byte file must be left as it was.
      unsigned char want =
          i < 4 && stored.size() >= 4 ? static_cast<unsigned char>(~stored[i]) : stored[i];
      EXPECT_EQ(file[i], want) << "byte " << i;
    }
    if (!c.result) continue;
    EXPECT_EQ(header.set, c.set);
    EXPECT_EQ(header.type, c.type);
    EXPECT_EQ(header.shortForm, c.shortForm);
    EXPECT_EQ(header.size, c.size);
    EXPECT_EQ(header.streamOffset, c.streamOffset);
  }
}

// The whole-file examples, header and stream together.
TEST(EgnHeader, WholeFilesExpand) {
  struct WholeFile {
    const char* file;
    const char* expected;
  };
  // In the first file, after literals 41 42, word 20 02 copies 5 bytes from offset 2, and 10 0A
  // copies 4 from offset 10: three zeros before the start, then the first 41. The other two differ
  // only in the unused header bytes and must expand alike.
  const WholeFile files[] = {
      {"7F FF FF F4 C0 41 42 20 02 10 0A", "41 42 41 42 41 42 41 00 00 00 41"},
      {"FC 12 34 56 00 00 00 0B FF 31 32 33 34 35 36 37 38 E0 39 3A 3B",
       "31 32 33 34 35 36 37 38 39 3A 3B"},
      {"FC 00 00 00 00 00 00 0B FF 31 32 33 34 35 36 37 38 E0 39 3A 3B",
       "31 32 33 34 35 36 37 38 39 3A 3B"},
  };
  for (const WholeFile& w : files) {
    SCOPED_TRACE(w.file);
    std::vector<unsigned char> file = HexBytes(w.file);
    EGNheader header = {};
    ASSERT_EQ(EGNreadHeader(file.data(), file.size(), &header), 1);
    // The offset is valid only once the header has been read, hence the ASSERT before it.
    std::vector<unsigned char> stream(file.begin() + static_cast<ptrdiff_t>(header.streamOffset),
                                      file.end());
    std::vector<unsigned char> out;
    ASSERT_EQ(ExpandGuarded(stream, header.size, header.set, &out), 1);
    EXPECT_EQ(out, HexBytes(w.expected));
  }
}

}  // namespace
