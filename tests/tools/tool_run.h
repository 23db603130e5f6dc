// Running the built egntool for the end-to-end tests, and reading what it printed.
#pragma once

#include <string>
#include <vector>

struct ToolRun {
  int status;  // exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs egntool with arguments, standard input empty; waits for it.
ToolRun RunEgntool(const std::vector<std::string>& arguments);
// Runs program (searched in PATH) with arguments, feeding it input on standard input.
ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& input);

// The lines of text, without their line ends.
std::vector<std::string> TextLines(const std::string& text);
