// Running egntool for the end-to-end tests, and reading what it printed. The program is the
// native build's, or egntool.exe under Wine when MORVANE_EGNTOOL_EXE names it: then its texts are
// given back as the native build writes them, '\' between folders read as '/'.
#pragma once

#include <string>
#include <vector>

// The Windows error codes SystemWords takes.
#include "platform/win32.h"

struct ToolRun {
  int status;  // exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs egntool with arguments, standard input empty; waits for it. Its output is text.
ToolRun RunEgntool(const std::vector<std::string>& arguments);
// The same with its standard output as the bytes written (a picture); standard error is text.
ToolRun RunEgntoolForBytes(const std::vector<std::string>& arguments);
// Runs program (searched in PATH) with arguments, feeding it input on standard input.
ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& input);

// 1 when the program under test is egntool.exe under Wine.
int EgntoolIsWindows(void);
// The words that run the program under test with arguments: the program first, found in PATH.
std::vector<std::string> EgntoolCommand(const std::vector<std::string>& arguments);
// The words that start egntool, each quoted for sh.
std::string EgntoolShellWords(void);
// Runs a sh command line in which the word egntool stands for the program under test. Its
// standard error is text.
ToolRun RunEgntoolShell(const std::string& command);
// egntool's text as the native build writes it: on Windows '\' between folders is '/' and a
// line ends in LF alone.
std::string EgntoolText(const std::string& text);

// What script recorded of egntool's text on a terminal as text: under Wine, whose console draws
// each character on the terminal itself, without its cursor sequences, its steps right as blanks.
std::string TerminalText(const std::string& recorded);
// 1 when what is named cannot be on Windows, which is then said with why; 0 on the native build.
int NotOnWindows(const std::string& what, const char* why);
// Why a picture of 2 bits a pixel is not converted on Windows.
constexpr const char* WINDOWS_NO_TWO_BITS =
    "Windows' GDI makes no DIB section of 2 bits a pixel: egntool.exe refuses the picture, as the "
    "viewer does";

// The system's reason for a failure as egntool ends its message with it: the native build's
// words, or under Wine the system's text for the Windows error code the same failure gives there.
std::string SystemWords(const char* nativeWords, unsigned long windowsError);

// The lines of text, without their line ends.
std::vector<std::string> TextLines(const std::string& text);
