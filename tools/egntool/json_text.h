// Writing text as a JSON string.
#pragma once

#include <string>

// text as a quoted JSON string: quotes, backslashes and control characters escaped, and every
// byte that is not part of a well-formed UTF-8 character replaced by U+FFFD, so any file name
// gives valid JSON.
std::string JsonString(const std::string& text);

// 1 when JsonString holds text exactly: text is well-formed UTF-8.
int JsonStringIsExact(const std::string& text);

// text's bytes as a quoted JSON string of two lower-case hexadecimal digits a byte, for the
// names that JsonString cannot hold exactly.
std::string JsonHexBytes(const std::string& text);
