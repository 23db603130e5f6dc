// Names from the system in the ANSI code page these tests run under (932: they have no
// manifest): exactly, by the short name, or refused with a '?' for what is lost, never by a
// best-fit look-alike.
#include <string>

#include <gtest/gtest.h>

#include "base/system_names.h"
#include "tests/support/scratch_folder.h"

namespace {

std::wstring Wide(const std::string& text) {
  int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], size);
  wide.resize(wide.size() - 1);
  return wide;
}

struct NameCase {
  const wchar_t* name;
  int exists;
  int held;
  const char* exact;  // the ANSI name when held as it is; null when only its short name is
};

// 日本語 and ソ十表 in code page 932 (ソ and 表 end in 0x5C).
const NameCase NAME_CASES[] = {
    {L"cafe.egn", 0, 1, "cafe.egn"},
    {L"\x65e5\x672c\x8a9e.egn", 0, 1, "\x93\xFA\x96\x7B\x8C\xEA.egn"},
    {L"\x30bd\x5341\x8868.egn", 0, 1, "\x83\x5C\x8F\x5C\x95\x5C.egn"},
    {L"caf\x00e9.egn", 0, 0, "caf?.egn"},  // never "cafe.egn"
    {L"\xd55c\xae00.egn", 0, 0, "??.egn"},
    {L"caf\x00e9.egn", 1, 1, nullptr},
    {L"\xd55c\xae00.egn", 1, 1, nullptr},
    {L"\xd83d\xde00.egn", 1, 1, nullptr},
};

TEST(AnsiNameFromWide, ExactShortOrRefused) {
  if (GetACP() != 932) GTEST_SKIP() << "the table is for code page 932";
  for (const NameCase& c : NAME_CASES) {
    ScratchFolder folder;
    std::wstring path = Wide(folder.path) + L"\\" + c.name;
    if (c.exists) {
      HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      CloseHandle(file);
    }
    std::string ansi;
    EXPECT_EQ(AnsiNameFromWide(path.c_str(), &ansi), c.held);
    if (c.exact != nullptr) {
      EXPECT_EQ(ansi, folder.path + "\\" + c.exact);
    } else {
      // The short name opens the very file.
      DWORD attributes = GetFileAttributesA(ansi.c_str());
      EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << ansi;
      EXPECT_EQ(ansi.find('?'), std::string::npos) << ansi;
    }
  }
}

}  // namespace
