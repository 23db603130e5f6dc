// The layer's main: starts the display host and calls WinMain, as the C runtime does on Windows.
#include "platform/host.h"

int main(int argc, char** argv) {
  if (!HostInit(&argc, &argv)) return 1;
  static char commandLine[] = "";
  return WinMain(WmModuleInstance(), nullptr, commandLine, SW_SHOWDEFAULT);
}
