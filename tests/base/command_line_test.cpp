// The command line as Windows programs split and expand it: quotes and backslashes by the C
// runtime's rules, wildcards outside quotes replaced by the files they match, in name order.
#include "base/command_line.h"

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tests/support/scratch_folder.h"

namespace {

// Checks CommandLineSplit against the words a C runtime program would receive, in two ways. The
// table holds fixed lines whose results do not depend on any file, while the wildcard test fills a
// scratch folder and expects its names back. Expected words leave out the quotes and any backslash
// used up as an escape.
struct SplitCase {
  const wchar_t* commandLine;
  std::vector<std::wstring> arguments;
};

// Backslashes count only before a quote: two and a quote give one backslash and open or close the
// quoting, three and a quote give one backslash and a literal quote, and the two inside a word
// stay two.
const SplitCase SPLIT_CASES[] = {
    {L"egntool.exe", {L"egntool.exe"}},
    {L"\"C:\\Program Files\\egntool.exe\"  a  b\t c ",
     {L"C:\\Program Files\\egntool.exe", L"a", L"b", L"c"}},
    {L"p \"a b\" c\"d e\"f", {L"p", L"a b", L"cd ef"}},
    {L"p a\\\\b \\\"c \\\\\"d e\" f\\\\\\\"g", {L"p", L"a\\\\b", L"\"c", L"\\d e", L"f\\\"g"}},
    {L"p \"a\"\"b\" \"\"", {L"p", L"a\"b", L""}},
    {L"p C:\\dir\\ \"C:\\dir\\\\\"", {L"p", L"C:\\dir\\", L"C:\\dir\\"}},
    {L"p \"caf\x00e9 \xd55c\xae00\" \x65e5\x672c\x8a9e.egn",
     {L"p", L"caf\x00e9 \xd55c\xae00", L"\x65e5\x672c\x8a9e.egn"}},
    // Nothing matches: the word stands as typed.
    {L"p Z:\\no\\such\\folder\\*.egn", {L"p", L"Z:\\no\\such\\folder\\*.egn"}},
};

TEST(CommandLine, SplitsAsTheCRuntimeDoes) {
  for (const SplitCase& c : SPLIT_CASES) {
    EXPECT_EQ(CommandLineSplit(c.commandLine), c.arguments);
  }
}

// Passing -1 makes the measured size include the terminating zero, which is cut off again so that
// the result can be joined to other text.
std::wstring Wide(const std::string& text) {
  int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], size);
  wide.resize(wide.size() - 1);
  return wide;
}

TEST(CommandLine, WildcardsOutsideQuotesNameTheFilesInOrder) {
  ScratchFolder folder;
  std::wstring base = Wide(folder.path) + L"\\";
  // Created out of order, so that creation order cannot pass for name order.
  const wchar_t* names[] = {
      L"b.egn", L"A.egn", L"caf\x00e9.egn", L"\xd55c\xae00.egn", L"\x65e5\x672c\x8a9e.egn",
      L"c.bmp"};
  for (const wchar_t* name : names) {
    HANDLE file = CreateFileW((base + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  // The quoted pattern must stay as typed; ?.egn takes only names of one character before the dot.
  // The folder's path also stands unquoted here, so it must hold no blank.
  std::wstring line =
      L"p \"" + base + L"*.egn\" " + base + L"?.egn x " + base + L"*.egn " + base + L"*.png";
  std::vector<std::wstring> expected = {L"p", base + L"*.egn", base + L"A.egn", base + L"b.egn",
                                        L"x"};
  // The first characters that differ decide: A, b, c, then U+65E5 before U+D55C. c.bmp must not
  // appear.
  for (const wchar_t* name :
       {L"A.egn", L"b.egn", L"caf\x00e9.egn", L"\x65e5\x672c\x8a9e.egn", L"\xd55c\xae00.egn"})
    expected.push_back(base + name);
  expected.push_back(base + L"*.png");
  std::vector<std::wstring> arguments = CommandLineSplit(line.c_str());
  ASSERT_EQ(arguments.size(), expected.size());
  // Name order: by code point, ignoring case.
  EXPECT_EQ(arguments, expected);
}

}  // namespace
