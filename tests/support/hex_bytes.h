// Hex text fixtures for the suites.
#pragma once

#include <stdlib.h>

#include <string>
#include <vector>

// The bytes written as hex pairs in text, blanks between them ignored ("C0 41 42").
inline std::vector<unsigned char> HexBytes(const std::string& text) {
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == ' ') continue;
    bytes.push_back(static_cast<unsigned char>(strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
    i++;
  }
  return bytes;
}
