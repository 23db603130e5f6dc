// The ANSI code page the tests run the system under: it governs lead bytes in paths and texts.
#include "tests/support/code_page.h"

#ifndef _WIN32
#include "platform/testing/layer_testing.h"
#endif

int UseCodePage(UINT codePage) {
#ifndef _WIN32
  PlatformSetCodePage(codePage);
#endif
  return GetACP() == codePage;
}
