// The program's entry point: the main window, then the message loop until the window is closed.
#include "ui/main_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR, int cmdShow) {
  if (!CreateMainWindow(instance, prevInstance, cmdShow)) return 0;
  return RunMessageLoop();
}
