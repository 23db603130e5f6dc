// The texts of the command line (help, version, a wrong option) where the person who started the
// program sees them: its standard output or error where they lead somewhere (a terminal, a file,
// a pipe). A Windows program with windows has neither when Explorer or cmd starts it: the text
// goes to the console of the program that started it when there is one, else into a message box.
#pragma once

// Writes text to standard error (toError 1) or output as above. Never fails silently where a box
// can be shown.
void ConsoleText(int toError, const char* text);
