// Running the built egntool for the end-to-end tests.
#include "tests/tools/tool_run.h"

#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "base/file_read.h"

// Runs a program to its end with its three standard streams on temporary files, then returns the
// exit code and both outputs as strings. Runs of egntool take their command from one place, which
// picks the native binary or, when an environment variable names one, an executable run by Wine.
// Under Wine the text is then brought to native form, so the same expected strings serve both
// builds.
extern char** environ;

static std::string ReadStream(FILE* file) {
  std::string text;
  // The child wrote through a descriptor that shares this file's offset, which therefore stands at
  // the end of the output.
  rewind(file);
  unsigned char* data;
  size_t length;
  if (FileReadStream(file, &data, &length)) {
    text.assign(reinterpret_cast<char*>(data), length);
    free(data);
  }
  fclose(file);
  return text;
}

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& input) {
  // Files, unlike pipes, hold output of any length without a reader, so waiting for the child
  // before reading cannot deadlock.
  FILE* in = tmpfile();
  FILE* out = tmpfile();
  FILE* err = tmpfile();
  fwrite(input.data(), 1, input.size(), in);
  // Flushes the buffered input and moves the shared offset back to 0; otherwise the child would
  // start at the end.
  rewind(in);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(in), 0);
  posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
  posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
  pid_t pid;
  // Status stays -1 when the program cannot be started or is ended by a signal.
  ToolRun run = {-1, std::string(), std::string()};
  if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  fclose(in);
  run.out = ReadStream(out);
  run.err = ReadStream(err);
  return run;
}

// egntool.exe under Wine, or empty for the native build.
static const char* WindowsEgntool(void) {
  const char* exe = getenv("MORVANE_EGNTOOL_EXE");
  return exe && *exe ? exe : nullptr;
}

int EgntoolIsWindows(void) { return WindowsEgntool() != nullptr; }

std::string EgntoolText(const std::string& text) {
  if (!EgntoolIsWindows()) return text;
  std::string native;
  for (size_t i = 0; i < text.size(); i++) {
    // Drops only the \r; the next turn adds the \n. So "a\b\r\n" becomes "a/b\n", while a lone \r
    // stays.
    if (text.compare(i, 2, "\r\n") == 0) continue;
    native += text[i] == '\\' ? '/' : text[i];
  }
  return native;
}

std::vector<std::string> EgntoolCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {EGNTOOL_PATH};
  if (EgntoolIsWindows()) words = {"wine", WindowsEgntool()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

static ToolRun RunEgntoolAs(const std::vector<std::string>& arguments, int textOut) {
  std::vector<std::string> words = EgntoolCommand(arguments);
  ToolRun run = RunProgram(words[0], std::vector<std::string>(words.begin() + 1, words.end()), "");
  // Binary output must skip this step, which would change its backslash and \r\n bytes.
  if (textOut) run.out = EgntoolText(run.out);
  run.err = EgntoolText(run.err);
  return run;
}

ToolRun RunEgntool(const std::vector<std::string>& arguments) { return RunEgntoolAs(arguments, 1); }

ToolRun RunEgntoolForBytes(const std::vector<std::string>& arguments) {
  return RunEgntoolAs(arguments, 0);
}

static std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string EgntoolShellWords(void) {
  if (EgntoolIsWindows()) return "wine " + ShellQuoted(WindowsEgntool());
  return ShellQuoted(EGNTOOL_PATH);
}

ToolRun RunEgntoolShell(const std::string& command) {
  // A shell function lets the command say egntool beside redirections, and "$@" keeps each
  // argument one word.
  ToolRun run =
      RunProgram("sh", {"-c", "egntool() { " + EgntoolShellWords() + " \"$@\"; }; " + command}, "");
  run.err = EgntoolText(run.err);
  return run;
}

std::string TerminalText(const std::string& recorded) {
  if (!EgntoolIsWindows()) return recorded;
  std::string text;
  for (size_t i = 0; i < recorded.size(); i++) {
    if (recorded[i] != '\033' || i + 1 == recorded.size() || recorded[i + 1] != '[') {
      text += recorded[i];
      continue;
    }
    size_t end = recorded.find_first_of("ABCDGHJKhlm", i + 2);
    // An escape sequence cut off by the end of the recording is dropped.
    if (end == std::string::npos) break;
    // Cursor-forward stands for blanks: ESC[5C becomes five spaces. Other sequences leave nothing.
    if (recorded[end] == 'C') text.append(strtoul(recorded.c_str() + i + 2, nullptr, 10), ' ');
    i = end;
  }
  return EgntoolText(text);
}

int NotOnWindows(const std::string& what, const char* why) {
  if (!EgntoolIsWindows()) return 0;
  printf("not on Windows: %s: %s\n", what.c_str(), why);
  return 1;
}

std::string SystemWords(const char* nativeWords, unsigned long windowsError) {
  if (!EgntoolIsWindows()) return nativeWords;
  static std::map<unsigned long, std::string> known;
  auto found = known.find(windowsError);
  // Kept for the life of the process, so each code starts Wine only once.
  if (found != known.end()) return found->second;
  const char* words = getenv("MORVANE_SYSTEM_WORDS_EXE");
  ToolRun run =
      RunProgram("wine", {words ? words : "system_words.exe", std::to_string(windowsError)}, "");
  EXPECT_EQ(run.status, 0) << "system_words.exe " << windowsError << ": " << run.err;
  std::vector<std::string> lines = TextLines(EgntoolText(run.out));
  return known[windowsError] = lines.empty() ? std::string() : lines[0];
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts, while a final newline adds no empty line:
    // "a\n\nb\n" gives "a", "" and "b".
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
