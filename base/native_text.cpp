// Choosing the form of a text for the ANSI code page in force.
#include "base/native_text.h"

#include "platform/win32.h"

enum { CODE_PAGE_932 = 932 };

const char* NativeTextChoose(const char* utf8, const char* cp932) {
  return GetACP() == CODE_PAGE_932 ? cp932 : utf8;
}
