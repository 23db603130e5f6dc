// The program's arguments as Windows programs take them. On Windows the wide command line is read
// once and split by the C runtime's rules (quotes, backslashes before quotes); an argument whose
// last part holds * or ? outside quotes stands for the files it matches, in name order, or for
// itself when none does (an option, starting with '-' or "/?", stands for itself); each argument is
// converted once to the ANSI code page (UTF-8 under the programs' manifest), a character it cannot
// hold becoming '?', which no file name contains, so that such a name never opens another file.
// Elsewhere the shell has done all this: argv as given.
#pragma once

#include <string>
#include <vector>

// The arguments, the program's own name first.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

#ifdef _WIN32
// One command line split and expanded as above, the program's name first, still wide.
std::vector<std::wstring> CommandLineSplit(const wchar_t* commandLine);
#endif
