// Disk failures part way through a write: a file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored so
// the write fails instead of killing the process) in a forked child, a full small file system, and
// a path under a regular file. Whatever fails, an existing target keeps every byte it had and no
// temporary file is left, for ZBsave, ZBsave16 and each egntool subcommand that writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "egn/egn_load.h"
#include "surface/bmp_writer.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/message_capture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"

namespace {

const std::vector<unsigned char> OLD_TARGET = {'o', 'l', 'd', ' ', 't', 'a', 'r', 'g', 'e', 't'};

// Runs work in a child limited to files of limit bytes; returns its exit status, -1 when it did
// not exit normally.
int RunWithFileLimit(rlim_t limit, const std::function<int()>& work) {
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit fileLimit = {limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &fileLimit) != 0) _exit(100);
    _exit(work());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when the save failed with exactly the message expected; a distinct status for each way not.
int SaveFailsWith(ZBimage* image, const std::string& target, const std::string& message) {
  CaptureMessagesBegin();
  if (ZBsave(nullptr, target.c_str(), image) != 0) return 1;
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  if (messages.size() != 1) return 2;
  return messages[0].text == message ? 0 : 3;
}

struct SaveCase {
  const char* name;
  BmpLayout layout;
};

// A bottom-up image in one block, a top-down one row by row, a 16-bit one converted row by row.
const SaveCase SAVE_CASES[] = {
    {"bits8", {40, 64, 48, 8, 0, {}}},
    {"bits24_topdown", {40, 33, -40, 24, 0, {}}},
    {"bits16", {40, 50, 40, 16, 3, {0xF800, 0x07E0, 0x001F}}},
};

class DiskFailureTest : public ::testing::TestWithParam<SaveCase> {
 protected:
  void SetUp() override {
    std::string source =
        folder.Write("pic.egn", PackedEgn(BuildBmp(GetParam().layout).bytes, 0, 0));
    memset(&image, 0, sizeof image);
    ASSERT_EQ(EGNload(nullptr, &image, source.c_str(), 1), 1);
    target = folder.Write("out.bmp", OLD_TARGET);
    std::string whole = folder.Path("whole.bmp");
    ASSERT_EQ(ZBsave(nullptr, whole.c_str(), &image), 1);
    wholeSize = ReadFileBytes(whole).size();
    ASSERT_EQ(unlink(whole.c_str()), 0);
  }
  void TearDown() override { ZBfree(nullptr, &image); }
  ScratchFolder folder;
  ZBimage image;
  std::string target;
  size_t wholeSize = 0;
};

TEST_P(DiskFailureTest, WriteCutShortLeavesTheTargetAndNoTemporaryFile) {
  std::vector<std::string> names = folder.Names();
  std::string message = "File Write Error : at write file [" + target + "] : File too large";
  // Nothing, part of the file header, part of the pixels, all but the last byte.
  for (size_t limit :
       {static_cast<size_t>(0), static_cast<size_t>(9), wholeSize / 2, wholeSize - 1}) {
    SCOPED_TRACE("limit " + std::to_string(limit) + " of " + std::to_string(wholeSize));
    EXPECT_EQ(RunWithFileLimit(limit, [&] { return SaveFailsWith(&image, target, message); }), 0);
    EXPECT_EQ(ReadFileBytes(target), OLD_TARGET);
    EXPECT_EQ(folder.Names(), names);
  }
  EXPECT_EQ(RunWithFileLimit(wholeSize,
                             [&] { return ZBsave(nullptr, target.c_str(), &image) == 1 ? 0 : 1; }),
            0);
  EXPECT_EQ(ReadFileBytes(target).size(), wholeSize);
}

TEST_P(DiskFailureTest, PathUnderARegularFileIsAnOpenFailure) {
  std::string plain = folder.Write("plain", OLD_TARGET);
  std::string under = plain + "/out.bmp";
  std::vector<std::string> names = folder.Names();
  EXPECT_EQ(SaveFailsWith(&image, under,
                          "File Not Found : at open write file [" + under + "] : Not a directory"),
            0);
  EXPECT_EQ(ReadFileBytes(plain), OLD_TARGET);
  EXPECT_EQ(folder.Names(), names);
}

TEST_P(DiskFailureTest, FullFileSystemLeavesTheTargetAndNoTemporaryFile) {
  std::string mountPoint = folder.Path("small");
  ASSERT_EQ(MakeFolder(mountPoint), 1);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no small file system can be mounted here";
  }
  std::string smallTarget = mountPoint + "/out.bmp";
  EXPECT_EQ(WriteFileBytes(smallTarget, OLD_TARGET), 1);
  // Fills what is left, a page at a time.
  int filler = open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(filler, 0);
  std::vector<char> page(4096, 'x');
  while (write(filler, page.data(), page.size()) > 0) {
  }
  close(filler);
  std::vector<std::string> names = FolderNames(mountPoint);
  EXPECT_EQ(SaveFailsWith(
                &image, smallTarget,
                "File Write Error : at write file [" + smallTarget + "] : No space left on device"),
            0);
  EXPECT_EQ(ReadFileBytes(smallTarget), OLD_TARGET);
  EXPECT_EQ(FolderNames(mountPoint), names);
  EXPECT_EQ(umount(mountPoint.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DiskFailureTest, ::testing::ValuesIn(SAVE_CASES),
                         CaseName<SaveCase>);

// egntool in a child with the file size limit; returns its exit status.
int RunEgntoolWithFileLimit(rlim_t limit, const std::vector<std::string>& arguments) {
  return RunWithFileLimit(limit, [&] {
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 2);
    std::vector<char*> argv = {const_cast<char*>(EGNTOOL_PATH)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(EGNTOOL_PATH, argv.data());
    return 101;
  });
}

struct ToolCase {
  const char* name;
  const char* subcommand;
  const char* sourceName;
  const char* targetName;
};

const ToolCase TOOL_CASES[] = {
    {"convert", "convert", "pic.egn", "pic.BMP"},
    {"unpack", "unpack", "pic.egn", "pic.BMP"},
    {"pack", "pack", "pic.bmp", "pic.EGN"},
};

class ToolDiskFailureTest : public ::testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override {
    std::vector<unsigned char> bmp = BuildBmp({40, 40, 30, 24, 0, {}}).bytes;
    source =
        folder.Write(GetParam().sourceName,
                     std::string(GetParam().sourceName) == "pic.bmp" ? bmp : PackedEgn(bmp, 0, 0));
    outputs = folder.Path("out");
    ASSERT_EQ(MakeFolder(outputs), 1);
    target = outputs + "/" + GetParam().targetName;
    ASSERT_EQ(WriteFileBytes(target, OLD_TARGET), 1);
  }
  ScratchFolder folder;
  std::string source, outputs, target;
};

TEST_P(ToolDiskFailureTest, WriteCutShortLeavesTheTargetAndNoTemporaryFile) {
  std::string whole = folder.Path("whole");
  ASSERT_EQ(MakeFolder(whole), 1);
  ASSERT_EQ(RunEgntoolWithFileLimit(RLIM_INFINITY, {GetParam().subcommand, "-o", whole, source}),
            0);
  rlim_t wholeSize = ReadFileBytes(whole + "/" + GetParam().targetName).size();
  ASSERT_GT(wholeSize, 20u);
  for (rlim_t limit : {static_cast<rlim_t>(0), static_cast<rlim_t>(20), wholeSize - 1}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    EXPECT_EQ(
        RunEgntoolWithFileLimit(limit, {GetParam().subcommand, "--force", "-o", outputs, source}),
        1);
    EXPECT_EQ(ReadFileBytes(target), OLD_TARGET);
    EXPECT_EQ(FolderNames(outputs), std::vector<std::string>{GetParam().targetName});
  }
  EXPECT_EQ(RunEgntoolWithFileLimit(RLIM_INFINITY,
                                    {GetParam().subcommand, "--force", "-o", outputs, source}),
            0);
  EXPECT_NE(ReadFileBytes(target), OLD_TARGET);
}

TEST_P(ToolDiskFailureTest, OutputFolderThatIsARegularFileWritesNothing) {
  std::string plain = folder.Write("plain", OLD_TARGET);
  std::vector<std::string> names = folder.Names();
  EXPECT_EQ(RunEgntoolWithFileLimit(RLIM_INFINITY, {GetParam().subcommand, "-o", plain, source}),
            2);
  EXPECT_EQ(ReadFileBytes(plain), OLD_TARGET);
  EXPECT_EQ(folder.Names(), names);
}

INSTANTIATE_TEST_SUITE_P(Subcommands, ToolDiskFailureTest, ::testing::ValuesIn(TOOL_CASES),
                         CaseName<ToolCase>);

}  // namespace
