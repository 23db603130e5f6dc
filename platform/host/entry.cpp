// The layer's main: keeps the arguments where WinMain finds them and calls it, as the C runtime
// does on Windows.
#include "platform/host/host.h"

int __argc;
char** __argv;

int main(int argc, char** argv) {
  if (!HostInit(&argc, &argv)) return 1;
  __argc = argc;
  __argv = argv;
  static char commandLine[] = "";
  return WinMain(WmModuleInstance(), nullptr, commandLine, SW_SHOWDEFAULT);
}
