// EGNpack: round trips through EGNexpand and the reference for every set, both forms and both
// parses, the header it writes, what it refuses, the optimal parse against an exhaustive search and
// against the greedy parse, and the set choice against packing with every set.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "egn/codec/egn_format.h"
#include "egn/pack/egn_pack.h"
#include "tests/reference/reference_expand.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/expand_guarded.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/packed_egn.h"
#include "tests/support/random_bytes.h"

namespace {

// Reads the packed file as the loader does and expands it from an exact-size copy of the stream
// into an exact-size buffer; the reference must agree.
void ExpectRoundTripOf(const std::vector<unsigned char>& data, std::vector<unsigned char> file,
                       int set, int longForm) {
  EGNheader header = {};
  ASSERT_EQ(EGNreadHeader(file.data(), file.size(), &header), 1);
  EXPECT_EQ(header.set, set);
  EXPECT_EQ(header.type, 0);
  EXPECT_EQ(header.shortForm, longForm ? 0 : 1);
  ASSERT_EQ(header.size, data.size());
  std::vector<unsigned char> stream(file.begin() + static_cast<long>(header.streamOffset),
                                    file.end());
  std::vector<unsigned char> out;
  ASSERT_EQ(ExpandGuarded(stream, header.size, set, &out), 1);
  EXPECT_EQ(out, data);
  std::vector<unsigned char> reference;
  const EGNparameters p = EGN_PARAMETER_SETS[set];
  ASSERT_EQ(ReferenceExpand(stream, p.offsetBits, p.minLength, header.size, &reference), 1);
  EXPECT_EQ(reference, data);
}

void ExpectRoundTrip(const std::vector<unsigned char>& data, int set, int longForm) {
  ExpectRoundTripOf(data, PackedEgn(data, set, longForm), set, longForm);
}

// The file of the parse chosen, and its set (the one chosen for EGN_SET_AUTO).
std::vector<unsigned char> Packed(const std::vector<unsigned char>& data, int set, EGNparse parse,
                                  int* chosen) {
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  std::vector<unsigned char> packed;
  EXPECT_EQ(EGNpackParsed(data.empty() ? nullptr : data.data(), data.size(), set, 0, parse, &file,
                          &fileLength),
            1);
  if (file == nullptr) return packed;
  packed.assign(file, file + fileLength);
  free(file);
  EGNheader header = {};
  std::vector<unsigned char> copy(packed);
  EXPECT_EQ(EGNreadHeader(copy.data(), copy.size(), &header), 1);
  *chosen = header.set;
  return packed;
}

// Pictures of the kinds the encoder meets: 24-bit rows of a gradient, flat areas, noise, text.
std::vector<unsigned char> Gradient(size_t width, size_t height) {
  std::vector<unsigned char> data;
  for (size_t y = 0; y < height; y++)
    for (size_t x = 0; x < width; x++) {
      data.push_back(static_cast<unsigned char>(x * 255 / width));
      data.push_back(static_cast<unsigned char>(y * 255 / height));
      data.push_back(static_cast<unsigned char>((x + y) / 3));
    }
  return data;
}

std::vector<unsigned char> FlatAreas(size_t length) {
  std::vector<unsigned char> data(length);
  for (size_t i = 0; i < length; i++)
    data[i] = static_cast<unsigned char>(i / 1000 % 3 == 0 ? 0 : 0x40 + i / 1000 % 5);
  return data;
}

std::vector<unsigned char> TextLike(size_t length) {
  static const char* const words[] = {"the ",     "picture ",   "of ", "a ",
                                      "morvane ", "castle\r\n", "at ", "dusk. "};
  std::mt19937 random(3);
  std::string text;
  while (text.size() < length) text += words[random() % 8];
  return std::vector<unsigned char>(text.begin(), text.begin() + static_cast<long>(length));
}

// Small and picture-sized inputs of every kind above.
std::vector<std::vector<unsigned char>> PackInputs() {
  return {
      {},
      {0x42},
      std::vector<unsigned char>(15, 0),
      std::vector<unsigned char>(16, 0x41),
      RandomBytes(17, 1),
      RandomBytes(15, 2),
      RandomBytes(16, 3),
      Gradient(61, 23),
      FlatAreas(20000),
      RandomBytes(5000, 4),
      TextLike(9000),
  };
}

TEST(EgnPack, RoundTripsEverySetAndForm) {
  const std::vector<std::vector<unsigned char>> inputs = PackInputs();
  for (int set = 0; set < EGN_SET_COUNT; set++)
    for (int longForm = 0; longForm <= 1; longForm++)
      for (size_t i = 0; i < inputs.size(); i++) {
        SCOPED_TRACE("set " + std::to_string(set) + (longForm ? " long" : " short") + ", input " +
                     std::to_string(i));
        ExpectRoundTrip(inputs[i], set, longForm);
      }
}

TEST(EgnPack, RoundTripsOptimalAndChosen) {
  const std::vector<std::vector<unsigned char>> inputs = PackInputs();
  for (size_t i = 0; i < inputs.size(); i++) {
    SCOPED_TRACE("input " + std::to_string(i));
    for (EGNparse parse : {EGN_PARSE_GREEDY, EGN_PARSE_OPTIMAL}) {
      int chosen = -1;
      std::vector<unsigned char> file = Packed(inputs[i], EGN_SET_AUTO, parse, &chosen);
      ExpectRoundTripOf(inputs[i], file, chosen, 0);
    }
    for (int set = 0; set < EGN_SET_COUNT; set++) {
      SCOPED_TRACE("optimal, set " + std::to_string(set));
      int chosen = -1;
      ExpectRoundTripOf(inputs[i], Packed(inputs[i], set, EGN_PARSE_OPTIMAL, &chosen), set, 0);
    }
  }
}

TEST(EgnPack, CompressesRepetitiveData) {
  // Every set at least halves a flat picture; the longest matches of set 5 make it tiny.
  std::vector<unsigned char> flat = FlatAreas(60000);
  for (int set = 0; set < EGN_SET_COUNT; set++)
    EXPECT_LT(PackedEgn(flat, set, 0).size(), flat.size() / 2);
  EXPECT_LT(PackedEgn(flat, 5, 0).size(), 400u);
}

TEST(EgnPack, ZerosAtTheStartMatchBeforeTheOutput) {
  // 18 zero bytes are one match of set 0 reaching before the start: flag byte and match word.
  std::vector<unsigned char> packed = PackedEgn(std::vector<unsigned char>(18, 0), 0, 0);
  ASSERT_EQ(packed.size(), 7u);
  EXPECT_EQ(packed[4], 0x00);
}

TEST(EgnPack, HeaderBytes) {
  std::vector<unsigned char> eleven = HexBytes("41 42 41 42 41 42 41 00 00 00 41");
  std::vector<unsigned char> shortFile = PackedEgn(eleven, 0, 0);
  ASSERT_GE(shortFile.size(), 4u);
  EXPECT_EQ(std::vector<unsigned char>(shortFile.begin(), shortFile.begin() + 4),
            HexBytes("7F FF FF F4"));
  // Long form: bytes 1-3 zero before complementing, the size in bytes 4-7 as is.
  std::vector<unsigned char> longFile = PackedEgn(eleven, 3, 1);
  ASSERT_GE(longFile.size(), 8u);
  EXPECT_EQ(std::vector<unsigned char>(longFile.begin(), longFile.begin() + 8),
            HexBytes("FC FF FF FF 00 00 00 0B"));
}

TEST(EgnPack, SizesFromTwoToThe24TakeTheLongForm) {
  std::vector<unsigned char> large(1u << 24, 0);
  large[12345] = 7;
  std::vector<unsigned char> packed = PackedEgn(large, 9, 0);
  std::vector<unsigned char> file(packed);
  EGNheader header = {};
  ASSERT_EQ(EGNreadHeader(file.data(), file.size(), &header), 1);
  EXPECT_EQ(header.shortForm, 0);
  EXPECT_EQ(header.size, 1u << 24);
  EXPECT_EQ(std::vector<unsigned char>(packed.begin(), packed.begin() + 8),
            HexBytes("F6 FF FF FF 01 00 00 00"));
  std::vector<unsigned char> out(large.size() + EGN_SPARE_BYTES);
  ASSERT_EQ(EGNexpand(file.data() + 8, file.size() - 8, out.data(), header.size, 9), 1);
  out.resize(large.size());
  EXPECT_TRUE(out == large);
}

TEST(EgnPack, Refusals) {
  unsigned char data[1] = {0};
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  for (int set : {-2, 10, 15})
    EXPECT_EQ(EGNpack(data, 1, set, 0, &file, &fileLength), 0) << "set " << set;
  if (sizeof(size_t) > 4) {
    // Refused before any byte is read: the data pointer stands for a length it cannot have.
    EXPECT_EQ(EGNpack(data, static_cast<size_t>(0xFFFFFFFFu) + 1, 0, 0, &file, &fileLength), 0);
  }
  EXPECT_EQ(file, nullptr);
}

// The bits of the shortest stream of data with set, by trying at each position every item the
// format allows there: the literal, and a match of every offset of the window (0 excepted: what it
// yields is the decoder's choice) and every length, a last one running past the end included.
uint64_t ExhaustiveBits(const std::vector<unsigned char>& data, int set) {
  const EGNparameters parameters = EGN_PARAMETER_SETS[set];
  const size_t window = (static_cast<size_t>(1) << parameters.offsetBits) - 1;
  const size_t minLength = static_cast<size_t>(parameters.minLength);
  const size_t n = data.size();
  std::vector<uint64_t> best(n + 1, 0);
  for (size_t at = n; at-- > 0;) {
    uint64_t cost = 9 + best[at + 1];
    for (size_t offset = 1; offset <= window; offset++)
      for (size_t length = minLength; length <= EGNlongestMatch(set); length++) {
        // The match produces data[at + k] from offset bytes back, zero before the start.
        const size_t k = length - 1;
        if (at + k < n && data[at + k] != (at + k >= offset ? data[at + k - offset] : 0)) break;
        if (length == minLength) {
          int same = 1;
          for (size_t j = 0; j < k && at + j < n; j++)
            same &= data[at + j] == (at + j >= offset ? data[at + j - offset] : 0);
          if (!same) break;
        }
        cost = std::min(cost, 17 + best[std::min(at + length, n)]);
        if (at + length >= n) break;
      }
    best[at] = cost;
  }
  return best[0];
}

size_t StreamLength(const std::vector<unsigned char>& file) { return file.size() - 4; }

TEST(EgnPack, OptimalParseIsTheShortestStream) {
  std::mt19937 random(17);
  for (int set = 0; set < EGN_SET_COUNT; set++)
    for (int round = 0; round < 120; round++) {
      // Few distinct bytes, zeros among them, so that matches of every offset and length and
      // matches reaching before the start all have their chance.
      std::vector<unsigned char> data(static_cast<size_t>(random() % 15));
      const unsigned alphabet = 1 + static_cast<unsigned>(random() % 3);
      for (unsigned char& byte : data)
        byte = static_cast<unsigned char>(random() % alphabet * 0x21);
      SCOPED_TRACE("set " + std::to_string(set) + ", data " + ::testing::PrintToString(data));
      int chosen = 0;
      size_t optimal = StreamLength(Packed(data, set, EGN_PARSE_OPTIMAL, &chosen));
      EXPECT_EQ(optimal, (ExhaustiveBits(data, set) + 7) / 8);
      EXPECT_LE(optimal, StreamLength(Packed(data, set, EGN_PARSE_GREEDY, &chosen)));
    }
}

TEST(EgnPack, OptimalParseOfRunsIsTheShortestStream) {
  // Runs of a pattern of one, two or three bytes (a byte, the bytes of a pixel), where the match
  // search passes over whole stretches of equal hashes at once: a run here and earlier runs of the
  // same pattern, longer, shorter and as long, at every phase, with other bytes between them that
  // an earlier run's end may or may not share.
  std::mt19937 random(23);
  for (size_t period = 1; period <= 3; period++)
    for (int set = 0; set < EGN_SET_COUNT; set++)
      for (int round = 0; round < 40; round++) {
        std::vector<unsigned char> data;
        while (data.size() < 80) {
          unsigned char pattern[3];
          for (unsigned char& byte : pattern)
            byte = static_cast<unsigned char>(random() % 3 * 0x21);
          const size_t phase = random() % period;
          const size_t length = 1 + random() % (9 * period);
          for (size_t i = 0; i < length; i++) data.push_back(pattern[(phase + i) % period]);
        }
        SCOPED_TRACE("period " + std::to_string(period) + ", set " + std::to_string(set) +
                     ", data " + ::testing::PrintToString(data));
        int chosen = 0;
        EXPECT_EQ(StreamLength(Packed(data, set, EGN_PARSE_OPTIMAL, &chosen)),
                  (ExhaustiveBits(data, set) + 7) / 8);
      }
}

TEST(EgnPack, LastMatchMayRunPastTheEnd) {
  // Sets 8 and 9 take matches of 4 bytes and more: the last 3 (or 2) bytes are one match, offset
  // 4, whose last bytes lie past the end; set 0 takes the 3 as a match of its own length.
  struct LastMatchCase {
    int set;
    const char* data;
    const char* stream;
  };
  const LastMatchCase cases[] = {
      {8, "41 42 43 44 41 42 43", "F0 41 42 43 44 00 04"},
      {0, "41 42 43 44 41 42 43", "F0 41 42 43 44 00 04"},
      {9, "41 42 43 44 41 42", "F0 41 42 43 44 00 04"},
  };
  for (const LastMatchCase& c : cases) {
    std::vector<unsigned char> data = HexBytes(c.data);
    int chosen = 0;
    std::vector<unsigned char> file = Packed(data, c.set, EGN_PARSE_OPTIMAL, &chosen);
    EXPECT_EQ(std::vector<unsigned char>(file.begin() + 4, file.end()), HexBytes(c.stream))
        << "set " << c.set;
    ExpectRoundTripOf(data, file, c.set, 0);
  }
}

// Pictures of every BMP kind and the generated ones above.
std::vector<std::vector<unsigned char>> ChoiceInputs() {
  std::vector<std::vector<unsigned char>> inputs = PackInputs();
  for (const BmpCase& c : BMP_KINDS) inputs.push_back(BuildBmp(c.layout).bytes);
  inputs.push_back(Gradient(320, 200));
  // Large enough to be costed on samples: flat areas beside text beside a gradient.
  std::vector<unsigned char> mixed = FlatAreas(100000);
  for (const std::vector<unsigned char>& part : {TextLike(60000), Gradient(200, 100)})
    mixed.insert(mixed.end(), part.begin(), part.end());
  inputs.push_back(mixed);
  return inputs;
}

TEST(EgnPack, ChosenSetPacksSmallest) {
  for (const std::vector<unsigned char>& data : ChoiceInputs()) {
    size_t best = SIZE_MAX;
    int chosen = -1;
    for (int set = 0; set < EGN_SET_COUNT; set++)
      best = std::min(best, Packed(data, set, EGN_PARSE_OPTIMAL, &chosen).size());
    // Small inputs are costed whole, so the choice is the best of the ten; large ones on samples,
    // within half a per cent of it.
    std::vector<unsigned char> chosenFile = Packed(data, EGN_SET_AUTO, EGN_PARSE_OPTIMAL, &chosen);
    size_t automatic = chosenFile.size();
    // The parse the choice traced for a small input is the chosen set's own, byte for byte.
    int again = -1;
    EXPECT_EQ(chosenFile, Packed(data, chosen, EGN_PARSE_OPTIMAL, &again)) << data.size();
    if (data.size() <= 64 * 1024)
      EXPECT_EQ(automatic, best) << data.size() << " bytes, set " << chosen;
    else
      EXPECT_LE(automatic, best + best / 200) << data.size() << " bytes, set " << chosen;
  }
}

TEST(EgnPack, OptimalNeverLongerThanGreedy) {
  for (const std::vector<unsigned char>& data : ChoiceInputs())
    for (int set = 0; set < EGN_SET_COUNT; set++) {
      int chosen = 0;
      EXPECT_LE(Packed(data, set, EGN_PARSE_OPTIMAL, &chosen).size(),
                Packed(data, set, EGN_PARSE_GREEDY, &chosen).size())
          << data.size() << " bytes, set " << set;
    }
}

}  // namespace
