// The system's reason as the end of an expected message: the layer's words (strerror's, of the
// errno the call failed with) on POSIX, and on Windows the system's own text for the code the
// same failure gives there.
#pragma once

#include <string>

#include "base/report.h"

inline std::string Reason(const char* layerWords, DWORD windowsError) {
#ifdef _WIN32
  char words[SYSTEM_REASON_SIZE];
  ComposeSystemReason(words, sizeof words, windowsError);
  (void)layerWords;
  return std::string(" : ") + words;
#else
  (void)windowsError;
  return std::string(" : ") + layerWords;
#endif
}
