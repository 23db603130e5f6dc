// The ANSI code page the tests run the system under: it governs lead bytes in paths and texts.
#pragma once

#include "platform/win32.h"

// Makes codePage (932 or 65001) the ANSI code page from now on where it can be chosen: the Win32
// layer switches to it, while Windows keeps the code page of its locale, so there this only tells
// whether that is codePage. Returns 1 when codePage is in effect.
int UseCodePage(UINT codePage);

// Code page 932 for the object's lifetime, then UTF-8 again where the code page can be chosen.
// A test that needs it skips itself when active is 0.
struct CodePage932 {
  CodePage932() : active(UseCodePage(932)) {}
  ~CodePage932() { UseCodePage(65001); }
  int active;
};
