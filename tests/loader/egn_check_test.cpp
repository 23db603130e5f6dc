// The checks that make an EGN file unfit, their order, and the texts that tell of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "egn/egn_check.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/with_path.h"

namespace {

// Runs two tables and one worked stream through the EGN calls. Raw hex bytes go to EGNcheckHeader,
// which either names a fault or fills the EGNheader that EGNexpandFile then takes, so the check
// comes first. EGNcomposeFault is tested apart from both, on headers written out by hand, so its
// texts do not depend on the parsing.
struct CheckCase {
  const char* name;
  // The short form's four bytes are read inverted: 7F FF FF F4 becomes 80 00 00 0B, top bit set
  // for the short form and size 11. The long form takes eight bytes and holds its size uninverted
  // in the last four.
  const char* file;
  // The cases pin the order short, type, set, size, stream: one byte above the largest size, with
  // no stream behind it, reports the size.
  EGNfault fault;
};

// Each fault where it stands alone, and where two meet the earlier check decides.
const CheckCase CHECK_CASES[] = {
    {"short form, set 0, size 11", "7F FF FF F4 C0 41", EGN_FAULT_NONE},
    {"empty", "", EGN_FAULT_SHORT},
    {"3 bytes of type 3", "4F FF FF", EGN_FAULT_SHORT},
    {"long form of 7 bytes, type 7", "8F FF FF FF 00 00 00", EGN_FAULT_SHORT},
    {"type 7, short form", "0F FF FF F4", EGN_FAULT_TYPE},
    {"type 1 with set 15", "60 FF FF F4", EGN_FAULT_TYPE},
    {"type 1 with a size above the largest", "EF FF FF FF FF FF FF FF", EGN_FAULT_TYPE},
    {"set 10", "75 FF FF F4", EGN_FAULT_SET},
    {"set 15 with a size above the largest", "F0 FF FF FF FF FF FF FF", EGN_FAULT_SET},
    {"largest size with no stream to give it", "FF FF FF FF 40 00 00 00", EGN_FAULT_STREAM},
    {"size 36, the most 2 stream bytes are taken to give with set 0", "7F FF FF DB 00 00",
     EGN_FAULT_NONE},
    {"size 37 from 2 stream bytes", "7F FF FF DA 00 00", EGN_FAULT_STREAM},
    {"one byte above the largest size", "FF FF FF FF 40 00 00 01", EGN_FAULT_SIZE},
    {"long form, size 4 GiB - 1", "F6 00 00 00 FF FF FF FF", EGN_FAULT_SIZE},
};

TEST(EgnCheck, HeaderFaultsInCheckOrder) {
  for (const CheckCase& c : CHECK_CASES) {
    const std::vector<unsigned char> bytes = HexBytes(c.file);
    std::unique_ptr<unsigned char[]> file = ExactCopy(bytes.data(), bytes.size());
    EGNheader header;
    EXPECT_EQ(EGNcheckHeader(file.get(), bytes.size(), &header), c.fault) << c.name;
  }
}

TEST(EgnCheck, ExpansionOfACheckedFile) {
  // Stream C0 41 42 20 02 10 0A with set 0 expands to these 11 bytes; any byte less runs out.
  const std::vector<unsigned char> whole = HexBytes("7F FF FF F4 C0 41 42 20 02 10 0A");
  const std::vector<unsigned char> expected = HexBytes("41 42 41 42 41 42 41 00 00 00 41");
  for (size_t length = 4; length <= whole.size(); length++) {
    std::unique_ptr<unsigned char[]> file = ExactCopy(whole.data(), length);
    EGNheader header;
    // Even the bare 4-byte header passes here, since so small a size is not refused for lack of
    // stream; only the expansion finds the shortage.
    ASSERT_EQ(EGNcheckHeader(file.get(), length, &header), EGN_FAULT_NONE);
    // The expansion is given EGN_SPARE_BYTES of room past the picture; what it leaves there is not
    // compared.
    std::vector<unsigned char> output(header.size + EGN_SPARE_BYTES);
    EGNfault fault = EGNexpandFile(file.get(), length, &header, output.data());
    if (length < whole.size()) {
      EXPECT_EQ(fault, EGN_FAULT_STREAM) << length;
    } else {
      ASSERT_EQ(fault, EGN_FAULT_NONE);
      EXPECT_EQ(std::vector<unsigned char>(output.begin(), output.begin() + 11), expected);
    }
  }
}

// The header supplies the numbers the texts quote, such as type 7, set 15 or size 4294967295.
struct TextCase {
  EGNfault fault;
  EGNheader header;
  const char* text;  // %s stands for the path
};

const TextCase TEXT_CASES[] = {
    {EGN_FAULT_NONE, {}, ""},
    {EGN_FAULT_SHORT, {}, "%s is too short to be an EGN file; it is damaged or of another kind."},
    {EGN_FAULT_TYPE, {0, 7, 1, 11, 4}, "%s is not support type(7)"},
    {EGN_FAULT_SET,
     {15, 0, 0, 11, 8},
     "%s names an unknown compression setting (15); the file is damaged."},
    {EGN_FAULT_SIZE,
     {0, 0, 0, 0xFFFFFFFFu, 8},
     "%s would expand to 4294967295 bytes, more than the 1073741824 a picture may take."},
    {EGN_FAULT_STREAM,
     {0, 0, 1, 11, 4},
     "%s ends before its picture is complete; the file is damaged or cut short."},
};

TEST(EgnCheck, EachFaultHasItsText) {
  const std::string path = "C:\\pictures\\damaged.egn";
  for (const TextCase& c : TEXT_CASES) {
    std::string expected = WithPath(c.text, path);
    // The room beyond the path holds every text whole, and a buffer one byte short cuts it.
    std::vector<char> buffer(path.size() + EGN_FAULT_TEXT_ROOM);
    EXPECT_EQ(EGNcomposeFault(buffer.data(), buffer.size(), c.fault, path.c_str(), &c.header), 1);
    EXPECT_EQ(std::string(buffer.data()), expected);
    // An empty text cannot be cut, and size() - 1 below would wrap around.
    if (expected.empty()) continue;
    std::vector<char> tight(expected.size());
    EXPECT_EQ(EGNcomposeFault(tight.data(), tight.size(), c.fault, path.c_str(), &c.header), 0);
    // The cut text must still end in a terminator, which takes the place of the last character.
    EXPECT_EQ(std::string(tight.data()), expected.substr(0, expected.size() - 1));
  }
}

}  // namespace
