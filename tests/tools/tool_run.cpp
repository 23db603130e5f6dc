// Running the built egntool for the end-to-end tests.
#include "tests/tools/tool_run.h"

#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/file_read.h"

extern char** environ;

static std::string ReadStream(FILE* file) {
  std::string text;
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
  FILE* in = tmpfile();
  FILE* out = tmpfile();
  FILE* err = tmpfile();
  fwrite(input.data(), 1, input.size(), in);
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

ToolRun RunEgntool(const std::vector<std::string>& arguments) {
  return RunProgram(EGNTOOL_PATH, arguments, "");
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
