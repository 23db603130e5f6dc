// The kernel's file calls as the system relies on them, run against the project's layer on Linux
// and against the real ones under Windows, so that both are held to the same results and errors.
#include <string.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/scratch_folder.h"

namespace {

HANDLE OpenForReading(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateNew(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The error of a call that must fail, or 0 when it did not.
DWORD OpenError(HANDLE handle) {
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return 0;
  }
  return GetLastError();
}

TEST(KernelFiles, FailuresCarryTheirErrors) {
  ScratchFolder folder;
  std::string file = folder.WriteText("file", "bytes");
  std::string sub = folder.Path("sub");
  ASSERT_EQ(MakeFolder(sub), 1);
  EXPECT_EQ(OpenError(OpenForReading(folder.Path("missing"))),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A folder is not opened as a file.
  EXPECT_EQ(OpenError(OpenForReading(sub)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(OpenError(CreateNew(file)), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(OpenError(CreateNew(sub)), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(GetFileAttributesA(folder.Path("missing").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA(sub.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_FALSE(DeleteFileA(folder.Path("missing").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  std::string moved = folder.WriteText("moved", "other");
  EXPECT_FALSE(MoveFileExA(moved.c_str(), file.c_str(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(ReadFileText(file), "bytes");
}

TEST(KernelFiles, WrittenFileReadsBackWithItsSizeAndType) {
  ScratchFolder folder;
  std::string path = folder.Path("new");
  HANDLE file = CreateNew(path);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const char text[] = "twelve bytes";
  DWORD done = 0;
  EXPECT_TRUE(WriteFile(file, text, 12, &done, nullptr));
  EXPECT_EQ(done, 12u);
  EXPECT_TRUE(FlushFileBuffers(file));
  EXPECT_TRUE(CloseHandle(file));

  file = OpenForReading(path);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileType(file), static_cast<DWORD>(FILE_TYPE_DISK));
  DWORD high = 1;
  EXPECT_EQ(GetFileSize(file, &high), 12u);
  EXPECT_EQ(high, 0u);
  char buffer[20];
  EXPECT_TRUE(ReadFile(file, buffer, 5, &done, nullptr));
  EXPECT_EQ(done, 5u);
  // Asked for more than is left: what is left, and success.
  EXPECT_TRUE(ReadFile(file, buffer + 5, 15, &done, nullptr));
  EXPECT_EQ(done, 7u);
  EXPECT_EQ(std::string(buffer, 12), text);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_TRUE(DeleteFileA(path.c_str()));
  EXPECT_EQ(folder.Names(), std::vector<std::string>());
}

}  // namespace
