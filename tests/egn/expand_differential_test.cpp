// EGNexpand against the byte-at-a-time reference decoder on many generated streams of every set,
// on each path the processor runs: same result code, same output, nothing written past size + 16,
// nothing read past the stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "egn/codec/egn_format.h"
#include "tests/reference/reference_expand.h"
#include "tests/support/expand_guarded.h"
#include "tests/support/packed_egn.h"

namespace {

// How a generated stream's items are chosen. Percentages are per group (fullLiterals) or per item.
struct StreamKind {
  const char* name;
  int randomBytes;   // 1: the stream is plain random bytes and ignores the rest
  int fullLiterals;  // groups whose flag byte is FF
  int literals;      // items in the other groups that are literals
  int offsetZero;    // matches with offset 0
  int beforeStart;   // matches whose offset may reach before the start of the output
  int offsetOne;     // matches with offset 1, the runs of one byte
  int smallOffset;   // matches with an offset of 1 to 20, the repeated-period cases
  int cutShort;      // 1: the stream is then cut at a random point
  int maxItems;
  int rounds;     // streams of the kind for each set
  int sameWords;  // groups of eight matches that repeat one match word, as runs and rows make
};

// The long kinds run through the decoder's uncut bulk and over into its end, where items are cut.
const StreamKind STREAM_KINDS[] = {
    {"random bytes", 1, 0, 0, 0, 0, 0, 0, 0, 0, 400, 0},
    {"valid-looking items", 0, 10, 50, 0, 0, 10, 30, 0, 120, 400, 0},
    {"FF-heavy flags", 0, 80, 70, 0, 0, 10, 30, 0, 120, 400, 0},
    {"all literals", 0, 100, 100, 0, 0, 0, 0, 0, 120, 400, 0},
    {"matches before the start", 0, 5, 30, 5, 60, 30, 20, 0, 40, 400, 0},
    {"offset 0", 0, 10, 40, 40, 10, 20, 20, 0, 80, 400, 0},
    {"small offsets, long matches", 0, 5, 20, 0, 0, 20, 90, 0, 40, 400, 0},
    {"streams cut short", 0, 20, 50, 5, 10, 20, 30, 1, 80, 400, 0},
    {"long streams", 0, 20, 40, 2, 2, 30, 40, 0, 3000, 40, 0},
    {"long runs of one byte", 0, 5, 10, 1, 1, 80, 30, 0, 3000, 40, 0},
    // Literal groups with a match here and there, as photographs make, for long past the longest
    // offset, where the decoder takes eight groups a round.
    {"long literal stretches", 0, 85, 88, 2, 0, 10, 30, 0, 12000, 40, 0},
    {"long streams cut short", 0, 20, 40, 2, 2, 30, 40, 1, 3000, 40, 0},
    // Long runs and copied rows where the longest match is short: groups of one word eight times.
    {"groups of one match word", 0, 5, 10, 2, 2, 50, 30, 0, 3000, 40, 70},
};

struct Generated {
  std::vector<unsigned char> stream;
  uint32_t size;
  size_t produced;  // what the whole stream makes
};

// mt19937 yields 32-bit values in a wider type.
unsigned Next(std::mt19937* random) { return static_cast<unsigned>((*random)()); }
unsigned Percent(std::mt19937* random) { return Next(random) % 100; }

// The match word for an offset and a length within the set's range.
unsigned MatchWord(std::mt19937* random, const StreamKind& kind, const EGNparameters& p,
                   size_t produced) {
  unsigned mask = (1u << p.offsetBits) - 1;
  unsigned offset;
  if (Percent(random) < static_cast<unsigned>(kind.offsetZero)) {
    offset = 0;
  } else if (Percent(random) < static_cast<unsigned>(kind.beforeStart) || produced == 0) {
    offset = Next(random) & mask;
  } else if (Percent(random) < static_cast<unsigned>(kind.offsetOne)) {
    offset = 1;
  } else if (Percent(random) < static_cast<unsigned>(kind.smallOffset)) {
    offset = 1 + Next(random) % 20;
  } else {
    offset = 1 + static_cast<unsigned>(Next(random) % produced);
  }
  if (offset > mask) offset = mask;
  unsigned lengthCode = Next(random) % (1u << (16 - p.offsetBits));
  // Mostly short matches, as an encoder makes them, with some of every length.
  if (Percent(random) < 90) lengthCode %= 16;
  return lengthCode << p.offsetBits | offset;
}

Generated Generate(std::mt19937* random, const StreamKind& kind, int set) {
  Generated g;
  if (kind.randomBytes) {
    g.stream.resize(Next(random) % 300);
    for (unsigned char& byte : g.stream) byte = static_cast<unsigned char>(Next(random));
    g.size = static_cast<uint32_t>(Next(random) % 2500);
    g.produced = 0;
    return g;
  }
  const EGNparameters p = EGN_PARAMETER_SETS[set];
  size_t produced = 0;
  int items = 1 + static_cast<int>(Next(random) % static_cast<unsigned>(kind.maxItems));
  for (int item = 0; item < items; item += 8) {
    unsigned flags = 0xFF;
    if (Percent(random) >= static_cast<unsigned>(kind.fullLiterals)) {
      flags = 0;
      for (int bit = 0; bit < 8; bit++)
        flags = flags << 1 | (Percent(random) < static_cast<unsigned>(kind.literals));
    }
    g.stream.push_back(static_cast<unsigned char>(flags));
    const bool sameWords = flags == 0 && Percent(random) < static_cast<unsigned>(kind.sameWords);
    unsigned groupWord = 0;
    for (int bit = 7; bit >= 0 && item + 7 - bit < items; bit--) {
      if (flags >> bit & 1) {
        g.stream.push_back(static_cast<unsigned char>(Next(random)));
        produced++;
        continue;
      }
      unsigned word = sameWords && bit != 7 ? groupWord : MatchWord(random, kind, p, produced);
      groupWord = word;
      g.stream.push_back(static_cast<unsigned char>(word >> 8));
      g.stream.push_back(static_cast<unsigned char>(word));
      produced += (word >> p.offsetBits) + static_cast<unsigned>(p.minLength);
    }
  }
  // Exactly what the stream makes, a size within the last item (an overrun), or more than it makes.
  unsigned pick = Percent(random);
  size_t size = produced;
  if (pick < 40 && produced > 0) size = produced - Next(random) % (produced < 40 ? produced : 40);
  if (pick >= 85) size = produced + 1 + Next(random) % 20;
  g.size = static_cast<uint32_t>(size);
  g.produced = produced;
  if (kind.cutShort) g.stream.resize(Next(random) % (g.stream.size() + 1));
  return g;
}

// Checks result and output against the reference. Returns the reference's result code.
int ExpectSameAsReference(const std::vector<unsigned char>& stream, uint32_t size, int set) {
  const EGNparameters p = EGN_PARAMETER_SETS[set];
  std::vector<unsigned char> reference;
  int expected = ReferenceExpand(stream, p.offsetBits, p.minLength, size, &reference);
  std::vector<unsigned char> out;
  int result = ExpandGuarded(stream, size, set, &out);
  EXPECT_EQ(result, expected);
  if (result && expected) {
    EXPECT_TRUE(out == reference) << "output differs";
  }
  return expected;
}

TEST(EgnExpandDifferential, AgreesWithTheReferenceOnGeneratedStreams) {
  std::mt19937 random(20240611);
  for (const StreamKind& kind : STREAM_KINDS) {
    int results[2] = {0, 0};
    for (int set = 0; set < EGN_SET_COUNT; set++) {
      for (int round = 0; round < kind.rounds; round++) {
        Generated g = Generate(&random, kind, set);
        SCOPED_TRACE(std::string(kind.name) + ", set " + std::to_string(set) + ", round " +
                     std::to_string(round));
        results[ExpectSameAsReference(g.stream, g.size, set)]++;
        if (HasFailure()) return;
      }
    }
    // Each kind must reach both outcomes for the comparison to cover both.
    EXPECT_GT(results[0], 0) << kind.name;
    EXPECT_GT(results[1], 0) << kind.name;
  }
}

// Every size near the end of a long stream, so that the output's end falls on each kind of item
// and the uncut bulk hands over to the cut end at every point: within the last sixteen of the
// set's longest matches, all sizes close to the end and a spread of the rest. A shorter output is
// the reference's prefix.
TEST(EgnExpandDifferential, AgreesAtEverySizeNearTheEnd) {
  const StreamKind kind = {"runs near the end", 0, 10, 30, 1, 1, 50, 40, 0, 1500, 1, 0};
  std::mt19937 random(7);
  for (int set = 0; set < EGN_SET_COUNT; set++) {
    const EGNparameters p = EGN_PARAMETER_SETS[set];
    Generated g = Generate(&random, kind, set);
    std::vector<unsigned char> reference;
    ASSERT_EQ(ReferenceExpand(g.stream, p.offsetBits, p.minLength,
                              static_cast<uint32_t>(g.produced), &reference),
              1);
    const size_t longest = (0xFFFFu >> p.offsetBits) + static_cast<size_t>(p.minLength);
    const size_t window = 16 * longest < g.produced ? 16 * longest : g.produced;
    const size_t step = window / 400 + 1;
    for (size_t back = 0; back <= window; back += back < 64 ? 1 : step) {
      const uint32_t size = static_cast<uint32_t>(g.produced - back);
      SCOPED_TRACE("set " + std::to_string(set) + ", size " + std::to_string(size));
      std::vector<unsigned char> out;
      ASSERT_EQ(ExpandGuarded(g.stream, size, set, &out), 1);
      ASSERT_TRUE(std::equal(out.begin(), out.end(), reference.begin())) << "output differs";
    }
  }
}

// The encoder's own streams of larger data, which keep the decoder on its fast path for long.
TEST(EgnExpandDifferential, AgreesWithTheReferenceOnPackedData) {
  std::mt19937 random(99);
  for (int set = 0; set < EGN_SET_COUNT; set++) {
    std::vector<unsigned char> data(20000);
    for (size_t i = 0; i < data.size(); i++) {
      unsigned pick = random() % 8;
      data[i] = i < 40 || pick == 0 ? static_cast<unsigned char>(random())
                                    : data[i - 1 - random() % (pick < 4 ? 3 : 40)];
    }
    std::vector<unsigned char> file = PackedEgn(data, set, 0);
    ASSERT_GE(file.size(), 4u);
    std::vector<unsigned char> stream(file.begin() + 4, file.end());
    SCOPED_TRACE("set " + std::to_string(set));
    EXPECT_EQ(ExpectSameAsReference(stream, static_cast<uint32_t>(data.size()), set), 1);
    std::vector<unsigned char> cut(stream.begin(), stream.end() - 1);
    EXPECT_EQ(ExpectSameAsReference(cut, static_cast<uint32_t>(data.size()), set), 0);
  }
}

}  // namespace
