// Texts that hold names (file names, arguments) as a terminal or console is given them.
#pragma once

#include <string>

// text with each control character (below space, DEL, and under UTF-8 U+0080 to U+009F) and each
// byte that starts no character of the ANSI code page (invalid UTF-8) shown as '?', so that a
// name can neither end a line, move the cursor nor send the terminal a command; every other
// character (é, 한글, 日本語) stays as it is.
std::string ShownText(const std::string& text);
