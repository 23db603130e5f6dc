// Expected message texts that name a file: the tables write "%s" where the path goes.
#pragma once

#include <string>

// text with its first "%s" replaced by path.
inline std::string WithPath(const char* text, const std::string& path) {
  std::string result = text;
  size_t at = result.find("%s");
  if (at != std::string::npos) result.replace(at, 2, path);
  return result;
}
