// EGNpack: round trips through EGNexpand and the reference for every set and both forms, the
// header it writes, and what it refuses.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include "egn/egn_format.h"
#include "egn/egn_pack.h"
#include "tests/egn/hex_bytes.h"
#include "tests/support/packed_egn.h"
#include "tests/support/reference_expand.h"

namespace {

// Reads the packed file as the loader does and expands it from an exact-size copy of the stream
// into an exact-size buffer; the reference must agree.
void ExpectRoundTrip(const std::vector<unsigned char>& data, int set, int longForm) {
  std::vector<unsigned char> file = PackedEgn(data, set, longForm);
  EGNheader header = {};
  ASSERT_EQ(EGNreadHeader(file.data(), file.size(), &header), 1);
  EXPECT_EQ(header.set, set);
  EXPECT_EQ(header.type, 0);
  EXPECT_EQ(header.shortForm, longForm ? 0 : 1);
  ASSERT_EQ(header.size, data.size());
  std::vector<unsigned char> stream(file.begin() + static_cast<long>(header.streamOffset),
                                    file.end());
  std::vector<unsigned char> out(data.size() + EGN_SPARE_BYTES);
  ASSERT_EQ(EGNexpand(stream.empty() ? nullptr : stream.data(), stream.size(), out.data(),
                      header.size, set),
            1);
  out.resize(data.size());
  EXPECT_EQ(out, data);
  std::vector<unsigned char> reference;
  const EGNparameters p = EGN_PARAMETER_SETS[set];
  ASSERT_EQ(ReferenceExpand(stream, p.offsetBits, p.minLength, header.size, &reference), 1);
  EXPECT_EQ(reference, data);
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

std::vector<unsigned char> Noise(size_t length, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<unsigned char> data(length);
  for (unsigned char& byte : data) byte = static_cast<unsigned char>(random());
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

TEST(EgnPack, RoundTripsEverySetAndForm) {
  const std::vector<std::vector<unsigned char>> inputs = {
      {},
      {0x42},
      std::vector<unsigned char>(15, 0),
      std::vector<unsigned char>(16, 0x41),
      Noise(17, 1),
      Noise(15, 2),
      Noise(16, 3),
      Gradient(61, 23),
      FlatAreas(20000),
      Noise(5000, 4),
      TextLike(9000),
  };
  for (int set = 0; set < EGN_SET_COUNT; set++)
    for (int longForm = 0; longForm <= 1; longForm++)
      for (size_t i = 0; i < inputs.size(); i++) {
        SCOPED_TRACE("set " + std::to_string(set) + (longForm ? " long" : " short") + ", input " +
                     std::to_string(i));
        ExpectRoundTrip(inputs[i], set, longForm);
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
  for (int set : {-1, 10, 15})
    EXPECT_EQ(EGNpack(data, 1, set, 0, &file, &fileLength), 0) << "set " << set;
  if (sizeof(size_t) > 4) {
    // Refused before any byte is read: the data pointer stands for a length it cannot have.
    EXPECT_EQ(EGNpack(data, static_cast<size_t>(0xFFFFFFFFu) + 1, 0, 0, &file, &fileLength), 0);
  }
  EXPECT_EQ(file, nullptr);
}

}  // namespace
