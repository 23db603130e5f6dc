// The EGN loader on packed BMP images and on damaged files: messages, record state, handles.
#include <string.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include "egn/egn_load.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/gdi_probe.h"
#include "tests/support/message_capture.h"
#include "tests/support/open_files.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/system_reason.h"
#include "tests/support/with_path.h"

namespace {

struct LoaderTest : ::testing::Test {
  void SetUp() override {
    memset(&image, 0, sizeof image);
    gdiBefore = LiveGdiObjectCount();
    filesBefore = OpenFileCount();
    CaptureMessagesBegin();
  }
  void TearDown() override {
    ZBfree(nullptr, &image);
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
    EXPECT_EQ(OpenFileCount(), filesBefore);
  }
  // Loads a good picture so that a failure can be seen to keep it or drop it.
  std::string LoadHeld() {
    std::string path =
        folder.Write("held.egn", PackedEgn(BuildBmp({40, 4, 3, 8, 0, {}}).bytes, 0, 0));
    EXPECT_EQ(EGNload(nullptr, &image, path.c_str(), 1), 1);
    return path;
  }
  ZBimage image;
  ScratchFolder folder;
  int gdiBefore = 0;
  int filesBefore = 0;
};

TEST_F(LoaderTest, LoadsEveryKindAsImageOneOfOne) {
  int set = 0;
  for (const BmpCase& kind : BMP_KINDS) {
    // Refused by the intake where DIB sections do not take the kind; the intake's tests say how.
    if (!DibSectionsTake(kind.layout.bitCount)) continue;
    BmpFixture fixture = BuildBmp(kind.layout);
    for (int longForm = 0; longForm <= 1; longForm++) {
      std::string path =
          folder.Write(std::string(kind.name) + ".egn", PackedEgn(fixture.bytes, set, longForm));
      set = (set + 1) % 10;
      for (int number : {1, 2}) {
        ASSERT_EQ(EGNload(nullptr, &image, path.c_str(), number), 1) << path;
        EXPECT_STREQ(image.sourcePath, path.c_str());
        EXPECT_EQ(image.imageCount, 1);
        EXPECT_EQ(image.imageNumber, 1);
        EXPECT_EQ(image.bitCount, kind.layout.bitCount);
        EXPECT_EQ(image.width, kind.layout.width);
        EXPECT_EQ(
            image.header.biSizeImage * 1u,
            fixture.stride * static_cast<size_t>(kind.layout.height < 0 ? -kind.layout.height
                                                                        : kind.layout.height));
      }
    }
  }
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

// A file that cannot be had or is refused before expansion: one message, the record untouched.
// What stands at the path of an early refusal.
enum EntryKind { ENTRY_FILE, ENTRY_MISSING, ENTRY_FOLDER, ENTRY_FIFO, ENTRY_DEVICE };

struct EarlyRefusal {
  const char* name;
  std::vector<unsigned char> bytes;  // the file's bytes for ENTRY_FILE
  EntryKind kind;
  const char* caption;
  std::string text;  // %s stands for the path
};

#ifdef _WIN32
const char DEVICE_PATH[] = "NUL";
#else
const char DEVICE_PATH[] = "/dev/zero";
#endif

// Only regular files are read: a folder, a device or a pipe is refused at once, before a read
// could take a folder's length for a file's or wait forever for a pipe's writer.
const EarlyRefusal EARLY_REFUSALS[] = {
    {"missing",
     {},
     ENTRY_MISSING,
     "Morvane Load",
     "File Not Found : at open %s" + Reason("No such file or directory", ERROR_FILE_NOT_FOUND)},
    {"directory",
     {},
     ENTRY_FOLDER,
     "Morvane Load",
     "File Read Error : at %s is not a regular file" +
         Reason("Is a directory", ERROR_ACCESS_DENIED)},
    {"device", {}, ENTRY_DEVICE, "Morvane Load", "File Read Error : at %s is not a regular file"},
#ifndef _WIN32
    {"fifo", {}, ENTRY_FIFO, "Morvane Load", "File Read Error : at %s is not a regular file"},
#endif
    {"empty",
     {},
     ENTRY_FILE,
     "Morvane Load",
     "%s is too short to be an EGN file; it is damaged or of another kind."},
    {"three_bytes_type3",
     {0x4F, 0xFF, 0xFF},
     ENTRY_FILE,
     "Morvane Load",
     "%s is too short to be an EGN file; it is damaged or of another kind."},
    {"long_form_seven_bytes",
     {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0},
     ENTRY_FILE,
     "Morvane Load",
     "%s is too short to be an EGN file; it is damaged or of another kind."},
    {"type3",
     {0x4F, 0xFF, 0xFF, 0xF4, 0xC0, 0x41, 0x42, 0x20, 0x02, 0x10, 0x0A},
     ENTRY_FILE,
     "Morvane Load",
     "%s is not support type(3)"},
    {"type7_long",
     {0x8F, 0x12, 0x34, 0x56, 0, 0, 0, 0x0B, 0xFF},
     ENTRY_FILE,
     "Morvane Load",
     "%s is not support type(7)"},
    {"type7_short",
     {0x0F, 0xFF, 0xFF, 0xF4, 0xFF},
     ENTRY_FILE,
     "Morvane Load",
     "%s is not support type(7)"},
    {"type1_set15",
     {0x60, 0xFF, 0xFF, 0xF4, 0xFF},
     ENTRY_FILE,
     "Morvane Load",
     "%s is not support type(1)"},
    {"set10",
     {0x75, 0xFF, 0xFF, 0xF4, 0xFF},
     ENTRY_FILE,
     "Morvane Load",
     "%s names an unknown compression setting (10); the file is damaged."},
    {"set15_long",
     {0xF0, 0, 0, 0, 0, 0, 0, 0x0B, 0xFF},
     ENTRY_FILE,
     "Morvane Load",
     "%s names an unknown compression setting (15); the file is damaged."},
    {"size_over_1gib",
     {0xFF, 0, 0, 0, 0x40, 0x00, 0x00, 0x01, 0x00},
     ENTRY_FILE,
     "Morvane Load",
     "Memory allocation Error Not Enough Memory"},
    {"size_4gib",
     {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},
     ENTRY_FILE,
     "Morvane Load",
     "Memory allocation Error Not Enough Memory"},
};

TEST_F(LoaderTest, EarlyRefusalsKeepTheRecord) {
  std::string heldPath = LoadHeld();
  for (const EarlyRefusal& c : EARLY_REFUSALS) {
    std::string path = c.kind == ENTRY_DEVICE ? DEVICE_PATH : folder.Path(c.name);
    if (c.kind == ENTRY_FOLDER) {
      ASSERT_EQ(MakeFolder(path), 1);
    }
    if (c.kind == ENTRY_FILE) WriteFileBytes(path, c.bytes);
#ifndef _WIN32
    if (c.kind == ENTRY_FIFO) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
#endif
    ZBimage before = image;
    int files = OpenFileCount();
    CaptureMessagesBegin();
    EXPECT_EQ(EGNload(nullptr, &image, path.c_str(), 1), 0) << c.name;
    std::vector<CapturedMessage> messages = CaptureMessagesTake();
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_EQ(messages[0].text, WithPath(c.text.c_str(), path)) << c.name;
    EXPECT_EQ(messages[0].caption, c.caption);
    EXPECT_EQ(messages[0].style, static_cast<unsigned>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(memcmp(&image, &before, sizeof image), 0) << c.name;
    EXPECT_EQ(OpenFileCount(), files) << c.name;
  }
  EXPECT_STREQ(image.sourcePath, heldPath.c_str());
}

TEST_F(LoaderTest, StreamThatRunsOutIsRefused) {
  LoadHeld();
  std::vector<unsigned char> packed = PackedEgn(BuildBmp({40, 9, 9, 24, 0, {}}).bytes, 0, 0);
  for (size_t cut : {static_cast<size_t>(1), static_cast<size_t>(2), packed.size() - 5}) {
    std::vector<unsigned char> shortened(packed.begin(),
                                         packed.end() - static_cast<ptrdiff_t>(cut));
    std::string path = folder.Write("cut.egn", shortened);
    ZBimage before = image;
    CaptureMessagesBegin();
    EXPECT_EQ(EGNload(nullptr, &image, path.c_str(), 1), 0);
    std::vector<CapturedMessage> messages = CaptureMessagesTake();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              path + " ends before its picture is complete; the file is damaged or cut short.");
    EXPECT_EQ(messages[0].caption, "Morvane Load");
    EXPECT_EQ(memcmp(&image, &before, sizeof image), 0);
  }
}

struct IntakeRefusal {
  std::vector<unsigned char> bmp;
  const char* text;
};

TEST_F(LoaderTest, IntakeRefusalEmptiesTheRecord) {
  std::vector<unsigned char> notBmp = BuildBmp({40, 3, 3, 24, 0, {}}).bytes;
  notBmp[0] = 'X';
  std::vector<unsigned char> shortBmp = BuildBmp({40, 3, 3, 24, 0, {}}).bytes;
  shortBmp.pop_back();
  const IntakeRefusal cases[] = {
      {notBmp, "Not support file (in ZBmake2)"},
      {shortBmp,
       "The picture data ends before the size its headers give; the file is damaged (in "
       "ZBmake2)"},
      {{'B', 'M'},
       "The picture data ends before the size its headers give; the file is damaged (in "
       "ZBmake2)"},
  };
  for (const IntakeRefusal& c : cases) {
    std::string heldPath = LoadHeld();
    std::string path = folder.Write("refused.egn", PackedEgn(c.bmp, 3, 0));
    CaptureMessagesBegin();
    EXPECT_EQ(EGNload(nullptr, &image, path.c_str(), 1), 0);
    std::vector<CapturedMessage> messages = CaptureMessagesTake();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.text);
    EXPECT_EQ(messages[0].caption, "Error!");
    EXPECT_EQ(image.bitCount, 0);
    EXPECT_EQ(image.memDC, nullptr);
    EXPECT_EQ(image.palette, nullptr);
    EXPECT_STREQ(image.sourcePath, heldPath.c_str());
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
  }
}

TEST_F(LoaderTest, ManyLoadsLeakNothing) {
  std::string eight =
      folder.Write("eight.egn", PackedEgn(BuildBmp({40, 7, 5, 8, 0, {}}).bytes, 1, 0));
  std::string sixteen =
      folder.Write("sixteen.egn", PackedEgn(BuildBmp(BMP_KINDS[7].layout).bytes, 2, 1));
  std::string bad = folder.Write("bad.egn", {0x4F, 0xFF, 0xFF, 0xF4});
  for (int i = 0; i < 1000; i++) {
    const std::string& path = i % 3 == 0 ? eight : i % 3 == 1 ? sixteen : bad;
    EGNload(nullptr, &image, path.c_str(), 1);
  }
  CaptureMessagesTake();
  ZBfree(nullptr, &image);
  EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
  EXPECT_EQ(OpenFileCount(), filesBefore);
}

// A source in memory that counts what it is asked for and can be made to fail.
struct MemorySource {
  const std::vector<unsigned char>* bytes;
  size_t position;
  size_t failAt;  // a read that would pass this many bytes fails
};

static int MemorySourceRead(void* context, unsigned char* buffer, size_t length) {
  MemorySource* source = static_cast<MemorySource*>(context);
  if (source->position + length > source->failAt) return 0;
  memcpy(buffer, source->bytes->data() + source->position, length);
  source->position += length;
  return 1;
}

TEST_F(LoaderTest, SourceLoadsAsTheFileLoads) {
  std::vector<unsigned char> packed = PackedEgn(BuildBmp({40, 7, 5, 24, 0, {}}).bytes, 3, 1);
  std::string path = folder.Write("same.egn", packed);
  ASSERT_EQ(EGNload(nullptr, &image, path.c_str(), 1), 1);
  std::vector<unsigned char> fromFile(image.bits, image.bits + image.header.biSizeImage);
  ZBfree(nullptr, &image);
  memset(&image, 0, sizeof image);

  MemorySource memory = {&packed, 0, SIZE_MAX};
  EGNsource source = {packed.size(), MemorySourceRead, &memory};
  ASSERT_EQ(EGNloadSource(nullptr, &image, "the stream", &source), 1);
  EXPECT_STREQ(image.sourcePath, "the stream");
  EXPECT_EQ(image.width, 7);
  EXPECT_EQ(std::vector<unsigned char>(image.bits, image.bits + image.header.biSizeImage),
            fromFile);
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

TEST_F(LoaderTest, SourceRefusalsReadNoMoreThanTheHeader) {
  LoadHeld();
  std::vector<unsigned char> setTen = {0x75, 0xFF, 0xFF, 0xF4, 0xFF};
  setTen.resize(1 << 20);
  std::vector<unsigned char> packed = PackedEgn(BuildBmp({40, 9, 9, 24, 0, {}}).bytes, 0, 0);
  struct {
    const char* name;
    const std::vector<unsigned char>* bytes;
    size_t failAt;
    size_t mostRead;
    const char* text;
  } cases[] = {
      {"set ten", &setTen, SIZE_MAX, 8,
       "the stream names an unknown compression setting (10); the file is damaged."},
      {"read fails in the header", &packed, 3, 0, "File Read Error"},
      {"read fails in the stream", &packed, 20, 8, "File Read Error"},
  };
  for (const auto& c : cases) {
    ZBimage before = image;
    MemorySource memory = {c.bytes, 0, c.failAt};
    EGNsource source = {c.bytes->size(), MemorySourceRead, &memory};
    CaptureMessagesBegin();
    EXPECT_EQ(EGNloadSource(nullptr, &image, "the stream", &source), 0) << c.name;
    std::vector<CapturedMessage> messages = CaptureMessagesTake();
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_EQ(messages[0].text, c.text) << c.name;
    EXPECT_LE(memory.position, c.mostRead) << c.name;
    EXPECT_EQ(memcmp(&image, &before, sizeof image), 0) << c.name;
  }
}

}  // namespace
