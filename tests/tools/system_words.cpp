// For egntool's suites run against egntool.exe under Wine: prints the system's words for each
// Windows error code given, one line each, as egntool.exe ends a failure's message with them.
//   system_words CODE...
#include <stdio.h>
#include <stdlib.h>

#include "base/report.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    char words[SYSTEM_REASON_SIZE];
    ComposeSystemReason(words, sizeof words, static_cast<DWORD>(strtoul(argv[i], nullptr, 10)));
    printf("%s\n", words);
  }
  return 0;
}
