// EGNexpand on hand-made streams: the format's worked examples, the choices for damaged or odd
// streams, and the bounds of both buffers.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "egn/codec/egn_expand_paths.h"
#include "egn/codec/egn_format.h"
#include "tests/reference/reference_expand.h"
#include "tests/support/expand_guarded.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/packed_egn.h"
#include "tests/support/random_bytes.h"

namespace {

enum { EVERY_SET = -1 };

struct ExpandCase {
  const char* name;
  int set;  // EVERY_SET: the case holds for all ten
  uint32_t size;
  const char* stream;
  int result;
  const char* expected;  // the first size bytes when result is 1
};

const ExpandCase EXPAND_CASES[] = {
    {"overlapping match then one reaching before the start", 0, 11, "C0 41 42 20 02 10 0A", 1,
     "41 42 41 42 41 42 41 00 00 00 41"},
    {"last match decoded whole though size is reached within it", 0, 8, "C0 41 42 20 02 10 0A", 1,
     "41 42 41 42 41 42 41 00"},
    {"second flag byte read only when the ninth item is due", EVERY_SET, 9,
     "FF 31 32 33 34 35 36 37 38 80 39", 1, "31 32 33 34 35 36 37 38 39"},
    {"eight items need no second flag byte", EVERY_SET, 8, "FF 31 32 33 34 35 36 37 38", 1,
     "31 32 33 34 35 36 37 38"},
    {"offset 1 repeats the previous byte", 0, 6, "80 41 20 01", 1, "41 41 41 41 41 41"},
    {"set 6 has minimum length 2", 6, 6, "E0 41 42 43 00 43", 1, "41 42 43 41 42 43"},
    {"match word FFFF first gives zeros", 0, 18, "00 FF FF", 1,
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    {"offset 0 at the start yields zeros", 0, 4, "80 41 00 00", 1, "41 00 00 00"},
    {"offset 0 after output yields zeros", 0, 6, "C0 41 42 10 00", 1, "41 42 00 00 00 00"},
    {"bytes after the completing item are ignored", 0, 2, "C0 41 42 FF", 1, "41 42"},
    {"size 0 reads nothing", EVERY_SET, 0, "", 1, ""},
    {"empty stream", EVERY_SET, 1, "", 0, ""},
    {"flag byte without its literal", EVERY_SET, 1, "80", 0, ""},
    {"match word cut in half", EVERY_SET, 1, "00 12", 0, ""},
    {"stream ends before the ninth item's flag byte", EVERY_SET, 9, "FF 31 32 33 34 35 36 37 38", 0,
     ""},
    {"stream ends after a match short of size", 0, 19, "00 FF FF", 0, ""},
    {"set 10 has no parameters", 10, 1, "80 41", 0, ""},
    {"set 15 has no parameters", 15, 1, "80 41", 0, ""},
    {"negative set", -2, 1, "80 41", 0, ""},
};

// The suites expand on every path this processor runs: on x86, that includes the SSSE3 path
// whenever the processor has SSSE3, and on 64-bit x86 but Windows the AVX-512 path whenever it has
// AVX-512 BW and VBMI, so a build that left one out fails here.
TEST(EgnExpand, EveryPathThatTheProcessorSupportsRuns) {
  EXPECT_TRUE(EGNexpandPathRuns(EGN_EXPAND_BASELINE));
#if defined(__i386__) || defined(__x86_64__)
  EXPECT_EQ(EGNexpandPathRuns(EGN_EXPAND_SSSE3), __builtin_cpu_supports("ssse3") ? 1 : 0);
#else
  EXPECT_FALSE(EGNexpandPathRuns(EGN_EXPAND_SSSE3));
#endif
#if defined(__x86_64__) && !defined(_WIN32)
  EXPECT_EQ(EGNexpandPathRuns(EGN_EXPAND_AVX512),
            __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") ? 1 : 0);
#else
  EXPECT_FALSE(EGNexpandPathRuns(EGN_EXPAND_AVX512));
#endif
}

TEST(EgnExpand, WorkedExamplesAndChoices) {
  for (const ExpandCase& c : EXPAND_CASES) {
    int firstSet = c.set == EVERY_SET ? 0 : c.set;
    int lastSet = c.set == EVERY_SET ? EGN_SET_COUNT - 1 : c.set;
    for (int set = firstSet; set <= lastSet; set++) {
      SCOPED_TRACE(std::string(c.name) + ", set " + std::to_string(set));
      std::vector<unsigned char> out;
      ASSERT_EQ(ExpandGuarded(HexBytes(c.stream), c.size, set, &out), c.result);
      if (c.result) {
        EXPECT_EQ(out, HexBytes(c.expected));
      }
    }
  }
}

// The match lengths of each set, from the format's table.
struct SetRange {
  int set;
  uint32_t minLength;
  uint32_t maxLength;
};
const SetRange SET_RANGES[] = {
    {0, 3, 18},   {1, 3, 34},   {2, 3, 66},   {3, 3, 130}, {4, 3, 1026},
    {5, 3, 2050}, {6, 2, 1025}, {7, 2, 2049}, {8, 4, 259}, {9, 4, 515},
};

TEST(EgnExpand, EverySetHasTheFormatsMatchLengths) {
  for (const SetRange& r : SET_RANGES) {
    SCOPED_TRACE("set " + std::to_string(r.set));
    std::vector<unsigned char> out;
    // Match word FFFF, the longest match, then a literal, which lands right after it.
    ASSERT_EQ(ExpandGuarded(HexBytes("40 FF FF 41"), r.maxLength + 1, r.set, &out), 1);
    std::vector<unsigned char> expected(r.maxLength, 0);
    expected.push_back(0x41);
    EXPECT_EQ(out, expected);
    // A literal, match word 0001 (offset 1, the shortest match), a literal.
    ASSERT_EQ(ExpandGuarded(HexBytes("A0 41 00 01 42"), r.minLength + 2, r.set, &out), 1);
    expected.assign(r.minLength + 1, 0x41);
    expected.push_back(0x42);
    EXPECT_EQ(out, expected);
  }
}

// Last matches far longer than the 16 spare bytes: nothing may land past size + 16.
struct OverrunCase {
  int set;
  uint32_t size;
  const char* stream;
};
const OverrunCase OVERRUN_CASES[] = {
    {5, 1, "00 FF DF"},        // 2049 bytes wanted for 1
    {5, 2, "80 41 FF FF"},     // 2050 from offset 31
    {7, 3, "C0 41 42 FF E1"},  // 2049 repeating the last byte
    {0, 1, "00 FF F1"},        // 18 zeros, two past the spare room
};

TEST(EgnExpand, LastMatchIsCutAtTheBuffer) {
  for (const OverrunCase& c : OVERRUN_CASES) {
    SCOPED_TRACE("set " + std::to_string(c.set) + " stream " + c.stream);
    std::vector<unsigned char> stream = HexBytes(c.stream);
    std::vector<unsigned char> exact;
    ASSERT_EQ(ExpandGuarded(stream, c.size, c.set, &exact), 1);
    std::vector<unsigned char> reference;
    const EGNparameters p = EGN_PARAMETER_SETS[c.set];
    ASSERT_EQ(ReferenceExpand(stream, p.offsetBits, p.minLength, c.size, &reference), 1);
    EXPECT_EQ(exact, reference);
  }
}

// Random data with some repetition, so the streams hold matches of all kinds.
std::vector<unsigned char> RepetitiveData(std::mt19937* random, size_t length) {
  std::vector<unsigned char> data(length);
  for (size_t i = 0; i < length; i++) {
    unsigned pick = (*random)() % 4;
    data[i] = pick == 0 || i < 8 ? static_cast<unsigned char>((*random)())
                                 : data[i - 1 - (*random)() % 8];
  }
  return data;
}

TEST(EgnExpand, EveryPrefixOfAValidStreamIsRefused) {
  std::mt19937 random(7);
  for (int set = 0; set < EGN_SET_COUNT; set++) {
    std::vector<unsigned char> data = RepetitiveData(&random, 300);
    std::vector<unsigned char> file = PackedEgn(data, set, 0);
    ASSERT_GE(file.size(), 4u);
    std::vector<unsigned char> stream(file.begin() + 4, file.end());
    std::vector<unsigned char> out;
    ASSERT_EQ(ExpandGuarded(stream, static_cast<uint32_t>(data.size()), set, &out), 1);
    ASSERT_EQ(out, data);
    for (size_t cut = 0; cut < stream.size(); cut++) {
      std::vector<unsigned char> prefix(stream.begin(), stream.begin() + static_cast<long>(cut));
      ASSERT_EQ(ExpandGuarded(prefix, static_cast<uint32_t>(data.size()), set, &out), 0)
          << "set " << set << " prefix " << cut;
    }
  }
}

TEST(EgnExpand, AgreesWithTheReferenceOnRandomStreams) {
  std::mt19937 random(12345);
  int expanded = 0;
  int runOut = 0;
  for (int round = 0; round < 4000; round++) {
    int set = static_cast<int>(random() % EGN_SET_COUNT);
    std::vector<unsigned char> stream = RandomBytes(&random, random() % 120);
    uint32_t size = static_cast<uint32_t>(random() % 700);
    std::vector<unsigned char> out;
    std::vector<unsigned char> reference;
    const EGNparameters p = EGN_PARAMETER_SETS[set];
    int expected = ReferenceExpand(stream, p.offsetBits, p.minLength, size, &reference);
    ASSERT_EQ(ExpandGuarded(stream, size, set, &out), expected) << "round " << round;
    if (expected) {
      ASSERT_EQ(out, reference) << "round " << round;
    }
    (expected ? expanded : runOut)++;
  }
  // Both outcomes must be well represented for the comparison to mean something.
  EXPECT_GT(expanded, 400);
  EXPECT_GT(runOut, 400);
}

}  // namespace
