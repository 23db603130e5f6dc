// The program's entry point: the options that only print, the main window, the files and folders
// of the command line, then the message loop until the window is closed.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/console_text.h"
#include "base/sizes.h"
#include "base/text_compose.h"
#include "ui/main_window.h"
#include "ui/queue_paths.h"

static const char USAGE[] =
    "Usage: morvane-load [FILE | FOLDER]...\n"
    "Shows EGN pictures one after another and saves them as BMP files.\n"
    "\n"
    "Each FILE is queued; each FOLDER queues its .EGN files in name order. The first file given\n"
    "shows first; a click, Space or Enter shows the next. Paths after -- are never options.\n"
    "\n"
    "  -h, /?, --help  show this help and exit\n"
    "  --version       show the version and exit\n";

enum { EXIT_USAGE = 2 };

// The paths of the command line, in its order, without the options. Returns -1 when the program
// is to end at once with *exitCode: after -h, /? (as Windows programs take it), --help or
// --version, or an unknown option.
static int ReadCommandLine(int argc, char** argv, char** paths, int* exitCode) {
  int count = 0;
  int optionsEnded = 0;
  for (int i = 1; i < argc; i++) {
    const char* argument = argv[i];
    int help = strcmp(argument, "-h") == 0 || strcmp(argument, "/?") == 0 ||
               strcmp(argument, "--help") == 0;
    if (!optionsEnded && help) {
      ConsoleText(0, USAGE);
      *exitCode = 0;
      return -1;
    } else if (optionsEnded || strncmp(argument, "--", 2) != 0) {
      paths[count++] = argv[i];
    } else if (strcmp(argument, "--") == 0) {
      optionsEnded = 1;
    } else if (strcmp(argument, "--version") == 0) {
      ConsoleText(0, "morvane-load " MORVANE_VERSION "\n");
      *exitCode = 0;
      return -1;
    } else {
      char text[MESSAGE_BUFFER_SIZE];
      ComposeText(text, sizeof text, "morvane-load: unknown option %s\nTry morvane-load --help.\n",
                  argument);
      ConsoleText(1, text);
      *exitCode = EXIT_USAGE;
      return -1;
    }
  }
  return count;
}

// The options are answered before any window exists, so they need no display.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR, int cmdShow) {
  std::vector<std::string> arguments = CommandLineArguments(__argc, __argv);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  int argc = static_cast<int>(argv.size());
  char** paths = static_cast<char**>(calloc(static_cast<size_t>(argc) + 1, sizeof(char*)));
  if (paths == nullptr) return 1;
  int exitCode = 0;
  int count = ReadCommandLine(argc, argv.data(), paths, &exitCode);
  if (count >= 0) {
    HWND hwnd = CreateMainWindow(instance, prevInstance, cmdShow);
    if (hwnd != nullptr) {
      QueueArguments(hwnd, count, paths);
      exitCode = RunMessageLoop();
    }
  }
  free(paths);
  return exitCode;
}
