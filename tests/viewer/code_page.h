// Running a test under code page 932, where paths and texts hold double-byte characters.
#pragma once

#include "platform/layer_testing.h"

// Switches the layer to code page 932 for the object's lifetime, then back to UTF-8.
struct CodePage932 {
  CodePage932() { PlatformSetCodePage(932); }
  ~CodePage932() { PlatformSetCodePage(65001); }
};
