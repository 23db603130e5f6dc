// The program's arguments: split and expanded as the Windows C runtime does, converted once.
#include "base/command_line.h"

#include "base/system_names.h"
#include "platform/win32.h"

#ifndef _WIN32

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

#else

#include <algorithm>

// One argument as split, and whether it holds a wildcard the user left unquoted.
struct CommandWord {
  std::wstring text;
  int wildcard;
};

static int CommandIsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The program's name: up to the first blank, or between quotes, with no escapes.
static const wchar_t* CommandSplitProgram(const wchar_t* at, std::wstring* name) {
  int quoted = 0;
  for (; *at != 0 && (quoted || !CommandIsBlank(*at)); at++) {
    if (*at == L'"') {
      quoted = !quoted;
    } else {
      name->push_back(*at);
    }
  }
  return at;
}

// One argument: 2n backslashes before a quote give n and the quote opens or closes quoting,
// 2n + 1 give n and a literal quote; "" inside quotes is a literal quote; other backslashes are
// kept.
static const wchar_t* CommandSplitWord(const wchar_t* at, CommandWord* word) {
  int quoted = 0;
  while (*at != 0 && (quoted || !CommandIsBlank(*at))) {
    size_t backslashes = 0;
    while (*at == L'\\') {
      backslashes++;
      at++;
    }
    if (*at != L'"') {
      word->text.append(backslashes, L'\\');
      if (*at == 0 || (!quoted && CommandIsBlank(*at))) break;
      if (!quoted && (*at == L'*' || *at == L'?')) word->wildcard = 1;
      word->text.push_back(*at++);
      continue;
    }
    word->text.append(backslashes / 2, L'\\');
    if (backslashes % 2 == 1) {
      word->text.push_back(L'"');
    } else if (quoted && at[1] == L'"') {
      word->text.push_back(L'"');
      at++;
    } else {
      quoted = !quoted;
    }
    at++;
  }
  return at;
}

static int CommandNameBefore(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
}

// The files that pattern matches, with its folder part in front, in name order.
static std::vector<std::wstring> CommandExpand(const std::wstring& pattern) {
  std::vector<std::wstring> names;
  size_t folderEnd = pattern.find_last_of(L"\\/:");
  std::wstring folder = folderEnd == std::wstring::npos ? L"" : pattern.substr(0, folderEnd + 1);
  // Wildcards in a folder part are left to the file calls, which refuse them.
  if (folder.find_first_of(L"*?") != std::wstring::npos) return names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(folder + name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), CommandNameBefore);
  return names;
}

std::vector<std::wstring> CommandLineSplit(const wchar_t* commandLine) {
  std::vector<std::wstring> arguments(1);
  const wchar_t* at = CommandSplitProgram(commandLine, &arguments[0]);
  for (;;) {
    while (CommandIsBlank(*at)) at++;
    if (*at == 0) break;
    CommandWord word = {std::wstring(), 0};
    at = CommandSplitWord(at, &word);
    std::vector<std::wstring> matches;
    // An option is never a file name pattern: "/?" asks for help.
    if (word.wildcard && word.text[0] != L'-' && word.text != L"/?")
      matches = CommandExpand(word.text);
    if (matches.empty()) {
      arguments.push_back(word.text);
    } else {
      arguments.insert(arguments.end(), matches.begin(), matches.end());
    }
  }
  return arguments;
}

// The argument exactly, or the short name of the file it names; one that neither holds keeps a
// '?' for each character lost, so that it never opens another file.
static std::string CommandToAnsi(const std::wstring& text) {
  std::string converted;
  AnsiNameFromWide(text.c_str(), &converted);
  return converted;
}

std::vector<std::string> CommandLineArguments(int, char**) {
  std::vector<std::string> arguments;
  for (const std::wstring& argument : CommandLineSplit(GetCommandLineW()))
    arguments.push_back(CommandToAnsi(argument));
  return arguments;
}

#endif
