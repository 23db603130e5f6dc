// Splitting paths and composing output names, single- and double-byte.
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "base/text_compose.h"
#include "surface/zbimage.h"
#include "tests/support/code_page.h"
#include "viewer/output_naming.h"

namespace {

#define HYO "\x95\x5C"

struct SplitCase {
  int codePage932;
  std::string path;
  const char* drive;
  const char* dir;
  const char* name;
  const char* ext;
};

const std::string LONG_DIR = "\\" + std::string(300, 'd') + "\\";
// A directory whose 259th byte would be the lead byte of 表.
const std::string DOUBLE_BYTE_DIR = "\\" + std::string(257, 'd') + HYO "\\";
const std::string LONG_NAME = std::string(300, 'n');
const std::string LONG_EXT = "." + std::string(300, 'e');

const SplitCase SPLIT_CASES[] = {
    {0, "E:\\cg\\pic.EGN", "E:", "\\cg\\", "pic", ".EGN"},
    {0, "E:/out/sub/pic.bmp", "E:", "/out/sub/", "pic", ".bmp"},
    {0, "D:\\a/b\\pic", "D:", "\\a/b\\", "pic", ""},
    {0, "pic.old.EGN", "", "", "pic.old", ".EGN"},
    {0, "E:pic.EGN", "E:", "", "pic", ".EGN"},
    {0, "\\\\srv\\share\\pic.EGN", "", "\\\\srv\\share\\", "pic", ".EGN"},
    {0, "E:\\set.2\\readme", "E:", "\\set.2\\", "readme", ""},
    {0, "E:\\cg\\.EGN", "E:", "\\cg\\", "", ".EGN"},
    {0, "E:\\out\\", "E:", "\\out\\", "", ""},
    {0, "/tmp/x/pic.EGN", "", "/tmp/x/", "pic", ".EGN"},
    {0, "", "", "", "", ""},
    {0, "E", "", "", "E", ""},
    {1, "E:\\" HYO "\\pic.EGN", "E:", "\\" HYO "\\", "pic", ".EGN"},
    {1, "E:\\" HYO "pic", "E:", "\\", HYO "pic", ""},
    // Under UTF-8 the same bytes are two characters and 0x5C is a separator.
    {0, "E:\\" HYO "pic", "E:", "\\\x95\\", "pic", ""},
    // A lead byte before the terminating zero ends the searches and stays in the last part.
    {1, "E:\\a.b\x81", "E:", "\\", "a", ".b\x81"},
};

TEST(SplitPath, Table) {
  for (const SplitCase& c : SPLIT_CASES) {
    if (!UseCodePage(c.codePage932 ? 932 : 65001)) continue;
    char drive[PATH_PART_SIZE], dir[PATH_PART_SIZE], name[PATH_PART_SIZE], ext[PATH_PART_SIZE];
    SplitPath(c.path.c_str(), drive, dir, name, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  UseCodePage(65001);
}

struct LongPartCase {
  std::string path;
  std::string dir, name, ext;
};

// A part may be as long as a whole path: parts that fit are kept whole; one that does not is
// reported, and cut only on a character boundary. Windows' path buffers hold MAX_PATH bytes.
TEST(SplitPath, LongPartsAreKeptWholeOrReported) {
  CodePage932 codePage;
  if (!codePage.active) GTEST_SKIP() << "needs the ANSI code page 932";
  const std::string hugeDir = "\\" + std::string(PATH_PART_SIZE + 100, 'd') + "\\";
  const LongPartCase cases[] = {
      {"E:" + LONG_DIR + "pic.EGN", LONG_DIR, "pic", ".EGN"},
      {"E:" + DOUBLE_BYTE_DIR + "pic", DOUBLE_BYTE_DIR, "pic", ""},
      {"E:\\" + LONG_NAME + ".EGN", "\\", LONG_NAME, ".EGN"},
      {"E:\\pic" + LONG_EXT, "\\", "pic", LONG_EXT},
      {"E:" + hugeDir + "pic", hugeDir, "pic", ""},
  };
  for (const LongPartCase& c : cases) {
    char drive[PATH_PART_SIZE], dir[PATH_PART_SIZE], name[PATH_PART_SIZE], ext[PATH_PART_SIZE];
    int fits = SplitPath(c.path.c_str(), drive, dir, name, ext);
    int expected = c.dir.size() < PATH_PART_SIZE && c.name.size() < PATH_PART_SIZE &&
                   c.ext.size() < PATH_PART_SIZE;
    EXPECT_EQ(fits, expected) << c.path;
    EXPECT_STREQ(drive, "E:");
    size_t dirKept = c.dir.size() < PATH_PART_SIZE - 1 ? c.dir.size() : PATH_PART_SIZE - 1;
    EXPECT_EQ(std::string(dir), c.dir.substr(0, CharacterBoundary(c.dir.c_str(), dirKept)));
    EXPECT_EQ(std::string(name), c.name.substr(0, PATH_PART_SIZE - 1));
    EXPECT_EQ(std::string(ext), c.ext.substr(0, PATH_PART_SIZE - 1));
  }
}

struct SaveNameCase {
  const char* previous;
  const char* source;
  int count;
  int number;
  const char* result;
};

const SaveNameCase SAVE_NAME_CASES[] = {
    {"D:\\out\\old.BMP", "E:\\cg\\pic.EGN", 1, 1, "D:\\out\\pic.BMP"},
    {"D:\\out\\old.BMP", "E:\\cg\\pic.EGN", 5, 3, "D:\\out\\pic_3.BMP"},
    {"D:\\out\\old.BMP", "E:\\cg\\pic.EGN", 12, 3, "D:\\out\\pic_03.BMP"},
    {"D:\\out\\old.BMP", "E:\\cg\\pic.EGN", 250, 7, "D:\\out\\pic_007.BMP"},
    {"D:\\out\\old.BMP", "E:\\cg\\pic.EGN", 1000, 7, "D:\\out\\pic_7.BMP"},
    {"D:\\out\\old.BMP", "E:\\cg\\pic.EGN", 12, 123, "D:\\out\\pic_123.BMP"},
    {"D:\\out\\old.BMP", "E:\\cg\\pic.EGN", 0, 2, "D:\\out\\pic_2.BMP"},
    {"D:\\out\\old.BMP", "E:\\cg\\pic.EGN", -4, 2, "D:\\out\\pic_2.BMP"},
    {"old.BMP", "E:\\cg\\pic.EGN", 1, 1, "pic.BMP"},
    {"E:\\cg\\pic.EGN", "E:\\cg\\pic.EGN", 1, 1, "E:\\cg\\pic.BMP"},
    {"D:\\out\\old.BMP", "E:\\cg\\.EGN", 1, 1, "D:\\out\\.BMP"},
    {"/srv/out/x.bmp", "/home/u/pictures/cat.egn", 1, 1, "/srv/out/cat.BMP"},
};

TEST(MakeSaveName, Table) {
  for (const SaveNameCase& c : SAVE_NAME_CASES) {
    char savePath[PATH_BUFFER_SIZE];
    strcpy(savePath, c.previous);
    MakeSaveName(savePath, c.source, ".BMP", c.count, c.number);
    EXPECT_STREQ(savePath, c.result) << c.previous << " " << c.count << " " << c.number;
  }
}

TEST(MakeSaveName, DoubleByteFolderKeepsItsCharacters) {
  CodePage932 codePage;
  if (!codePage.active) GTEST_SKIP() << "needs the ANSI code page 932";
  char savePath[PATH_BUFFER_SIZE] = "E:\\" HYO "\\old.BMP";
  MakeSaveName(savePath, "F:\\" HYO "\\" HYO ".EGN", ".BMP", 1, 1);
  EXPECT_STREQ(savePath, "E:\\" HYO "\\" HYO ".BMP");
}

// Folders of 300 and 3000 bytes, ASCII and Japanese (UTF-8): the whole name where it fits a path
// buffer; otherwise a refusal that leaves the previous path as it was, never a path cut short.
TEST(MakeSaveName, LongPathsAreComposedWholeOrRefused) {
  std::string japanese;
  while (japanese.size() < 3000) japanese += "\xE7\x94\xBB\xE5\x83\x8F";  // 画像
  const std::string folders[] = {LONG_DIR, "/" + std::string(3000, 'd') + "/",
                                 "/" + japanese.substr(0, 300) + "/", "/" + japanese + "/"};
  for (const std::string& folder : folders) {
    std::string previous = "D:" + folder + "old.BMP";
    if (previous.size() >= PATH_BUFFER_SIZE) previous = "D:\\old.BMP";
    std::string source = folder + "pic.EGN";
    std::string expected = "D:" + folder + "pic_007.BMP";
    if (previous == "D:\\old.BMP") expected = "D:\\pic_007.BMP";
    char savePath[PATH_BUFFER_SIZE];
    strcpy(savePath, previous.c_str());
    int fits = source.size() < PATH_BUFFER_SIZE && expected.size() < PATH_BUFFER_SIZE;
    EXPECT_EQ(MakeSaveName(savePath, source.c_str(), ".BMP", 250, 7), fits) << folder.size();
    EXPECT_EQ(std::string(savePath), fits ? expected : previous) << folder.size();
  }
  // A folder that fits, with a name that makes the whole too long.
  std::string folder = "/" + std::string(PATH_BUFFER_SIZE - 10, 'f') + "/";
  char savePath[PATH_BUFFER_SIZE];
  strcpy(savePath, (folder + "a").c_str());
  EXPECT_EQ(MakeSaveName(savePath, "/x/picture.EGN", ".BMP", 1, 1), 0);
  EXPECT_EQ(std::string(savePath), folder + "a");
}

TEST(ProgramDir, FolderOfTheRunningProgram) {
  char buffer[PATH_BUFFER_SIZE];
  ProgramDir(buffer);
  std::string dir = buffer;
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(dir.back() == '/' || dir.back() == '\\') << dir;
  // The placeholder name keeps only the folder.
  char savePath[PATH_BUFFER_SIZE];
  strcpy(savePath, (dir + "dummy.bmp").c_str());
  MakeSaveName(savePath, "E:\\cg\\pic.EGN", ".BMP", 1, 1);
  EXPECT_EQ(std::string(savePath), dir + "pic.BMP");
}

}  // namespace
