// The scratch folder the suites keep their files in: it starts empty, goes with all it holds, and
// a file that cannot be written is a test failure, not a silent empty fixture.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

TEST(ScratchFolder, StartsEmptyAndGoesWithEverythingInIt) {
  std::string kept;
  {
    ScratchFolder folder;
    kept = folder.path;
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(folder.Names().empty());
    ASSERT_EQ(MakeFolder(folder.Path("sub")), 1);
    ASSERT_EQ(MakeFolder(folder.Path("sub/deeper")), 1);
    folder.WriteText("sub/deeper/file", "bytes");
    folder.Write("b", {1});
    folder.Write("a", {});
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a", "b", "sub"}));
  }
  EXPECT_FALSE(FileExists(kept));
}

TEST(ScratchFolder, TwoFoldersNeverShareAPath) {
  ScratchFolder first;
  ScratchFolder second;
  EXPECT_NE(first.path, second.path);
}

TEST(ScratchFolder, FilesReadBackByteForByte) {
  ScratchFolder folder;
  const std::vector<unsigned char> bytes = {0x00, 0xFF, 0x0D, 0x0A, 0x1A, 0x42};
  std::string path = folder.Write("binary", bytes);
  EXPECT_EQ(path, folder.Path("binary"));
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_EQ(ReadFileText(folder.WriteText("text", "line\r\n")), "line\r\n");
  EXPECT_TRUE(ReadFileBytes(folder.Path("missing")).empty());
  EXPECT_FALSE(FileExists(folder.Path("missing")));
}

TEST(ScratchFolder, AFileThatCannotBeWrittenFailsTheTest) {
  ScratchFolder folder;
  std::string plain = folder.WriteText("plain", "x");
  EXPECT_NONFATAL_FAILURE(WriteFileText(plain + "/under", "y"), "cannot write");
  EXPECT_EQ(MakeFolder(plain + "/under"), 0);
  EXPECT_EQ(ReadFileText(plain), "x");
}

}  // namespace
