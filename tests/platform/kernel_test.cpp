// The kernel calls: the program's path, the code page and its lead bytes, moving files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/testing/layer_testing.h"
#include "platform/win32.h"
#include "tests/support/scratch_folder.h"

namespace {

// readlink does not terminate what it writes, so the string is built from the returned length. A
// failure gives an empty string, which the caller checks for before using it.
std::string ProgramPath() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}

// With standard input closed a file opened gets descriptor 0; its handle is never the null handle,
// which means "no file" (as a template), and it reads and closes as any other.
TEST(Kernel, AFileOnDescriptorZeroIsNotTheNullHandle) {
  ScratchFolder folder;
  std::string path = folder.Write("f", {0x5A});
  // Standard input is closed in a child process, so the test runner keeps its own descriptors.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // open takes the lowest free descriptor, so after this the next file gets 0.
    close(0);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    unsigned char byte = 0;
    DWORD got = 0;
    // The order matters: the first fcntl shows that descriptor 0 is in use again, the read and the
    // type check need the open handle, and the last fcntl shows that CloseHandle really closed the
    // descriptor.
    int fine = file != nullptr && file != INVALID_HANDLE_VALUE && fcntl(0, F_GETFD) != -1 &&
               ReadFile(file, &byte, 1, &got, nullptr) && got == 1 && byte == 0x5A &&
               GetFileType(file) == FILE_TYPE_DISK && CloseHandle(file) && fcntl(0, F_GETFD) == -1;
    // _exit leaves without running the exit handlers or flushing the buffers inherited from the
    // test runner. The exit status carries the result, since a failed expectation in the child
    // would not be recorded in the parent.
    _exit(fine ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Kernel, ModuleFileNameFitsOrIsCutAndTerminated) {
  std::string expected = ProgramPath();
  ASSERT_FALSE(expected.empty());
  DWORD length = static_cast<DWORD>(expected.size());
  char buffer[1040];

  // Filling the buffer anew before each call makes a missing terminator or a write too far
  // visible.
  memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof(buffer)), length);
  EXPECT_STREQ(buffer, expected.c_str());

  memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, length + 1), length) << "exactly room for it";
  EXPECT_STREQ(buffer, expected.c_str());

  // One byte short: cut, zero-terminated, and the result equals the size.
  memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, length), length);
  EXPECT_EQ(std::string(buffer), expected.substr(0, length - 1));
  EXPECT_EQ(buffer[length], 'x') << "nothing written past size";

  memset(buffer, 'x', sizeof(buffer));
  // A size of 5 leaves room for 4 characters and the zero, and again the result is the size, not
  // the number of characters.
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer), expected.substr(0, 4));
  EXPECT_EQ(buffer[5], 'x');

  memset(buffer, 'x', sizeof(buffer));
  // Room for the terminator alone gives an empty string, while a size of 0 returns 0.
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 1), 1u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 0), 0u);
  EXPECT_EQ(buffer[1], 'x');
}

TEST(Kernel, CodePageAndLeadBytes) {
  // 65001 is UTF-8, the code page expected at the start, in which no byte counts as a DBCS lead
  // byte.
  EXPECT_EQ(GetACP(), 65001u);
  for (int c = 0; c < 256; ++c) EXPECT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(c))) << c;

  PlatformSetCodePage(932);
  EXPECT_EQ(GetACP(), 932u);
  // In code page 932 the lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC. The table tries the values
  // on both sides of each of these limits, plus a few from within and outside the ranges.
  const struct {
    BYTE value;
    BOOL lead;
  } cases[] = {{0x00, FALSE}, {0x5C, FALSE}, {0x80, FALSE}, {0x81, TRUE}, {0x9F, TRUE},
               {0xA0, FALSE}, {0xDF, FALSE}, {0xE0, TRUE},  {0xFC, TRUE}, {0xFD, FALSE},
               {0xFF, FALSE}, {0x2E, FALSE}, {0x83, TRUE},  {0xEA, TRUE}};
  for (const auto& c : cases)
    EXPECT_EQ(IsDBCSLeadByte(c.value), c.lead) << static_cast<int>(c.value);

  PlatformSetCodePage(1252);
  EXPECT_EQ(GetACP(), 932u) << "code pages the layer does not know are ignored";
  // The setting outlives the test, so UTF-8 has to be put back for whatever runs afterwards in the
  // same process.
  PlatformSetCodePage(65001);
  EXPECT_EQ(GetACP(), 65001u);
  EXPECT_FALSE(IsDBCSLeadByte(0x81));
}

// googletest builds a new fixture for each test, so each gets its own ScratchFolder member and no
// files are carried over.
class MoveFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return folder.Path(name); }
  void Write(const char* name, const char* text) const { folder.WriteText(name, text); }
  // A missing file reads as a marker text, so one comparison tells it apart from an empty file as
  // well as from one with other contents.
  std::string Read(const char* name) const {
    return FileExists(Path(name)) ? ReadFileText(Path(name)) : "<missing>";
  }
  ScratchFolder folder;
};

TEST_F(MoveFileTest, ReplacesExistingTargetOnlyWithTheFlag) {
  Write("new", "new bytes");
  Write("old", "old bytes");
  // A refused move has to leave both files as they were, hence the two reads that follow.
  EXPECT_FALSE(MoveFileExA(Path("new").c_str(), Path("old").c_str(), 0));
  EXPECT_EQ(Read("old"), "old bytes");
  EXPECT_EQ(Read("new"), "new bytes");

  EXPECT_TRUE(MoveFileExA(Path("new").c_str(), Path("old").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Read("old"), "new bytes");
  EXPECT_EQ(Read("new"), "<missing>");
}

TEST_F(MoveFileTest, MovesToAFreeNameAndReportsFailures) {
  Write("a", "bytes");
  EXPECT_TRUE(MoveFileExA(Path("a").c_str(), Path("b").c_str(), 0));
  EXPECT_EQ(Read("b"), "bytes");
  // "a" was moved away above, and the replace flag does not make up for a missing source.
  EXPECT_FALSE(MoveFileExA(Path("a").c_str(), Path("c").c_str(), MOVEFILE_REPLACE_EXISTING))
      << "the source is gone";
  // A target under a regular file cannot be made, with or without the flag.
  EXPECT_FALSE(MoveFileExA(Path("b").c_str(), Path("b/c").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(MoveFileExA(Path("b").c_str(), Path("b/c").c_str(), 0));
  // "b" was the source of both refused moves and must not have been lost.
  EXPECT_EQ(Read("b"), "bytes");
  EXPECT_FALSE(MoveFileExA(nullptr, Path("b").c_str(), 0));
}

}  // namespace
