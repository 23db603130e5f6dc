// A fresh viewer for each test: the program's globals at their start values, the headless host
// reset, the main window created, and a temporary folder for the test's files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/scratch_folder.h"
#include "tests/ui/test_pictures.h"

// Sets every global of the viewer back to its value at program start.
void ResetViewerGlobals(void);

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the picture as an EGN file of this name in the temporary folder; returns its path.
  std::string Egn(const std::string& name, const TestPicture& picture);
  // The window's title, client size and outer rectangle now.
  std::string Title();
  RECT Client();
  RECT Outer();
  void Drop(const std::vector<std::string>& paths);
  void Command(unsigned command);
  void Click(int rightButton);
  // 1 when the rectangle w x h at the top-left shows colour and the client area beyond it is
  // black in a band to the right and below.
  int ShowsSolid(int width, int height, uint32_t colour);
  // Closes the window as the close box does and runs the message loop to its end.
  int CloseAndRun();

  HWND hwnd = nullptr;
  ScratchFolder scratch;
  std::string folder = scratch.path;
  int gdiAtStart = 0;
  uint32_t clickTime = 0;
};
