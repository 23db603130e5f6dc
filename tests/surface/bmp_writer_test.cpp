// The BMP writer: exact bytes for every kind of image, the 16-bit conversion, and failures that
// must leave an existing file as it was.
#include <string.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "surface/bmp_intake.h"
#include "surface/bmp_writer.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/gdi_probe.h"
#include "tests/support/message_capture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/system_reason.h"

namespace {

// Loads built BMP images into a record with ZBmake2, saves them with ZBsave or ZBsave16 and checks
// the file's bytes, the messages and the names left in a scratch folder. Take keeps the built
// image in the fixture, so that a test can derive the expected file from it. A test that loads
// nothing works on the zeroed record from SetUp, and TearDown frees the record after a failed
// assertion too.
struct WriterFixture : ::testing::Test {
  void SetUp() override {
    memset(&image, 0, sizeof image);
    CaptureMessagesBegin();
  }
  void TearDown() override { ZBfree(nullptr, &image); }
  // Returns void because ASSERT_EQ can only be used in such a function.
  void Take(const BmpLayout& layout, int flip) {
    fixture = BuildBmp(layout);
    ASSERT_EQ(ZBmake2(nullptr, &image, fixture.bytes.data(), fixture.bytes.size(), flip), 1);
  }
  ZBimage image;
  BmpFixture fixture;
  ScratchFolder folder;
};

// Takes the parameter through WithParamInterface, because TestWithParam would bring in a second
// ::testing::Test base beside the one of WriterFixture.
struct WriterKindTest : WriterFixture, ::testing::WithParamInterface<BmpCase> {};

TEST_P(WriterKindTest, WritesTheExpectedBytes) {
  const BmpLayout& layout = GetParam().layout;
  // For a bit count that DibSectionsTake turns down, the refusal is checked instead and nothing is
  // saved.
  if (!DibSectionsTake(layout.bitCount)) return ExpectDibSectionRefusal(BuildBmp(layout).bytes);
  for (int flip = 0; flip <= 1; flip++) {
    Take(layout, flip);
    std::string path = folder.Path("out" + std::to_string(flip) + ".bmp");
    // Copied before the save, to show that writing the file does not change the record's height,
    // whose sign tells the row order.
    BITMAPINFOHEADER headerBefore = image.header;
    ASSERT_EQ(ZBsave(nullptr, path.c_str(), &image), 1);
    EXPECT_EQ(ReadFileBytes(path), ExpectedSave(layout, fixture, flip)) << "flip " << flip;
    EXPECT_TRUE(CaptureMessagesTake().empty());
    EXPECT_EQ(image.header.biHeight, headerBefore.biHeight);
    // Only a 16-bit image keeps BI_BITFIELDS in its record.
    EXPECT_EQ(image.header.biCompression, layout.bitCount == 16 ? headerBefore.biCompression : 0u);
    // A second save writes the same file.
    ASSERT_EQ(ZBsave(nullptr, path.c_str(), &image), 1);
    EXPECT_EQ(ReadFileBytes(path), ExpectedSave(layout, fixture, flip));
  }
  // Four saves leave just the two targets, so no temporary file stays behind.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"out0.bmp", "out1.bmp"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WriterKindTest, ::testing::ValuesIn(BMP_KINDS), CaseName<BmpCase>);

// A 16-bit pixel and the bytes it must become, in file order. With the 565 masks, 0x0821 has 1 in
// each channel; red and blue shift left by 3 to 8, green by 2 to 4. With masks of no fixed table
// the value is scaled: blue 1 of 15 gives 17, or 0x11.
struct Conversion16Case {
  uint32_t compression;
  uint32_t masks[3];
  uint16_t pixel;
  unsigned char blue, green, red;
};

const Conversion16Case CONVERSION_16_CASES[] = {
    {3, {0xF800, 0x07E0, 0x001F}, 0xFFFF, 0xF8, 0xFC, 0xF8},
    {0, {}, 0xFFFF, 0xF8, 0xF8, 0xF8},
    {0, {}, 0x8000, 0x00, 0x00, 0x00},
    {3, {0x7C00, 0x03E0, 0x001F}, 0x7FFF, 0xF8, 0xF8, 0xF8},
    {3, {0xF800, 0x07E0, 0x001F}, 0x0821, 0x08, 0x04, 0x08},
    {0, {}, 0x0421, 0x08, 0x08, 0x08},
    // Masks of no fixed table: each channel scaled from its own width.
    {3, {0xF800, 0x07E0, 0x001E}, 0x07E2, 0x11, 0xFF, 0x00},
};

TEST_F(WriterFixture, SixteenBitPixelsConvertByTheirMasks) {
  for (const Conversion16Case& c : CONVERSION_16_CASES) {
    BmpLayout layout = {40, 1, 1, 16, c.compression, {c.masks[0], c.masks[1], c.masks[2]}};
    // Built here instead of through Take, as the pixel must be patched in before ZBmake2 reads the
    // image.
    fixture = BuildBmp(layout);
    fixture.bytes[fixture.pixelOffset] = static_cast<unsigned char>(c.pixel);
    fixture.bytes[fixture.pixelOffset + 1] = static_cast<unsigned char>(c.pixel >> 8);
    ASSERT_EQ(ZBmake2(nullptr, &image, fixture.bytes.data(), fixture.bytes.size(), 0), 1);
    std::string path = folder.Path("pixel.bmp");
    ASSERT_EQ(ZBsave(nullptr, path.c_str(), &image), 1);
    std::vector<unsigned char> file = ReadFileBytes(path);
    // 54 header bytes and one row of 4; the assertion also guards the iterator at 54 below.
    ASSERT_EQ(file.size(), 58u);
    // One pixel: three bytes and one zero padding byte.
    EXPECT_EQ(std::vector<unsigned char>(file.begin() + 54, file.end()),
              (std::vector<unsigned char>{c.blue, c.green, c.red, 0}))
        << std::hex << c.pixel;
  }
}

// Width 5 tells the two strides apart: 10 bytes pad to 12 at 16 bits, 15 pad to 16 at 24. A size
// worked out from the source stride would be 90 instead of 102.
TEST_F(WriterFixture, SixteenBitStridesAndSize) {
  Take({40, 5, 3, 16, 0, {}}, 0);
  std::string path = folder.Path("five.bmp");
  ASSERT_EQ(ZBsave16(nullptr, path.c_str(), &image), 1);
  std::vector<unsigned char> file = ReadFileBytes(path);
  EXPECT_EQ(fixture.stride, 12u);
  EXPECT_EQ(file.size(), 54u + 16 * 3);
  EXPECT_EQ(file[2] | file[3] << 8, 54 + 16 * 3);
  EXPECT_EQ(file[10], 54);
}

// An empty record is refused without a message, unlike a target that cannot be opened.
TEST_F(WriterFixture, NoImageWritesNothing) {
  std::string path = folder.Path("none.bmp");
  EXPECT_EQ(ZBsave(nullptr, path.c_str(), &image), 0);
  EXPECT_EQ(ZBsave16(nullptr, path.c_str(), &image), 0);
  EXPECT_TRUE(folder.Names().empty());
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

TEST_F(WriterFixture, Save16RefusesOtherBitCounts) {
  Take({40, 3, 2, 24, 0, {}}, 0);
  // The refusal must come before the target is created, as the folder has to stay empty.
  EXPECT_EQ(ZBsave16(nullptr, folder.Path("x.bmp").c_str(), &image), 0);
  EXPECT_TRUE(folder.Names().empty());
}

// Targets that cannot be written: the open error names the path and the system's reason, nothing
// is made.
TEST_F(WriterFixture, UnwritableTargetsGiveTheOpenError) {
  // A plain file used as a parent folder makes the second target below fail.
  WriteFileBytes(folder.Path("plain"), {1, 2, 3});
  ASSERT_EQ(MakeFolder(folder.Path("dir.bmp")), 1);
  struct Target {
    std::string path, reason;
  };
  const Target targets[] = {
      {folder.Path("dir.bmp"), Reason("Is a directory", ERROR_ACCESS_DENIED)},
      {folder.Path("plain/under.bmp"), Reason("Not a directory", ERROR_PATH_NOT_FOUND)},
      {folder.Path("missing/x.bmp"), Reason("No such file or directory", ERROR_PATH_NOT_FOUND)}};
  // A 24-bit picture is saved at its own depth and a 16-bit one is converted; both must report the
  // same open error.
  for (int bitCount : {24, 16}) {
    Take({40, 3, 2, static_cast<uint16_t>(bitCount), 0, {}}, 0);
    for (const Target& target : targets) {
      // Restarted for each target, so that exactly one message is counted per save.
      CaptureMessagesBegin();
      EXPECT_EQ(ZBsave(nullptr, target.path.c_str(), &image), 0);
      std::vector<CapturedMessage> messages = CaptureMessagesTake();
      // Stops the test before messages[0] is read from an empty list.
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].text,
                "File Not Found : at open write file [" + target.path + "]" + target.reason);
      EXPECT_EQ(messages[0].caption, "Morvane Load");
      EXPECT_EQ(messages[0].style, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    }
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir.bmp", "plain"}));
  EXPECT_EQ(ReadFileBytes(folder.Path("plain")), (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(WriterFixture, ExistingTargetIsReplacedWhole) {
  std::string path = folder.Path("old.bmp");
  // Longer than the new picture, which needs at most 54 + 1024 + 8 = 1086 bytes, so a save that
  // did not cut the old file would leave 0xAB bytes at its end.
  WriteFileBytes(path, std::vector<unsigned char>(5000, 0xAB));
  Take({40, 3, 2, 8, 0, {}}, 0);
  ASSERT_EQ(ZBsave(nullptr, path.c_str(), &image), 1);
  EXPECT_EQ(ReadFileBytes(path), ExpectedSave({40, 3, 2, 8, 0, {}}, fixture, 0));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"old.bmp"}));
}

#ifndef _WIN32
// A write that fails part way, in a child limited to a file size below the picture's: the old
// file stays byte for byte, no temporary file is left, and the write error names the path.
TEST_F(WriterFixture, FailedWriteLeavesTheOldFile) {
  // The files would take 12288, 12288 and 16384 bytes, all above the largest limit. Limit 0 stops
  // the first byte, 20 falls inside the 54 header bytes and 4096 among the pixels.
  const BmpLayout layouts[] = {
      {40, 64, 64, 24, 0, {}}, {40, 64, 64, 16, 0, {}}, {40, 64, -64, 32, 0, {}}};
  std::string path = folder.Path("keep.bmp");
  std::vector<unsigned char> old(300, 0x5A);
  for (const BmpLayout& layout : layouts) {
    for (rlim_t limit :
         {static_cast<rlim_t>(0), static_cast<rlim_t>(20), static_cast<rlim_t>(4096)}) {
      WriteFileBytes(path, old);
      Take(layout, 0);
      // The limit is set in a child because it holds for a whole process, and a lowered hard limit
      // cannot normally be raised again.
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // SIGXFSZ would end the child by default; ignored, it lets the write fail with the "File
        // too large" error checked below.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit fileSize = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        CaptureMessagesBegin();
        int result = ZBsave(nullptr, path.c_str(), &image);
        std::vector<CapturedMessage> messages = CaptureMessagesTake();
        int reported =
            messages.size() == 1 &&
            messages[0].text == "File Write Error : at write file [" + path + "] : File too large";
        // A failed expectation in the child would not reach the parent, so the exit code carries
        // the result. _exit also skips destructors and exit handlers, leaving the scratch folder
        // to the parent.
        _exit(result == 0 && reported ? 0 : 1);
      }
      int status = 0;
      // The child must have ended before the folder is looked at.
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << layout.bitCount << " bits, limit " << limit;
      EXPECT_EQ(ReadFileBytes(path), old);
      EXPECT_EQ(folder.Names(), (std::vector<std::string>{"keep.bmp"}));
    }
  }
}
#endif

}  // namespace
