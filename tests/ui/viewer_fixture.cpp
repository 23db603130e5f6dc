// A fresh viewer for each test: the program's globals at their start values, the headless host
// reset, the main window created, and a temporary folder for the test's files.
#include "tests/ui/viewer_fixture.h"

#include <string.h>

#include "platform/testing/headless.h"
#include "tests/support/message_capture.h"
#include "ui/main_window.h"
#include "ui/paint.h"
#include "ui/save_commands.h"
#include "viewer/file_queue.h"
#include "viewer/shown_history.h"

// Runs the viewer's main window on the headless host so that tests can act on it and read it back.
// SetUp creates the window whose handle the other methods share. Drop, Command and Click pump
// messages after their input, so a title, size or pixel read next reflects the handled input.
void ResetViewerGlobals(void) {
  QueueClear();
  HistoryClear();
  fullScreen = 0;
  memset(&currentImage, 0, sizeof currentImage);
  openPath[0] = '\0';
  savePath[0] = '\0';
  fitMode = FIT_SHRINK;
  syncWindowSize = 0;
  lastDrawnWidth = 0xFFFFFFFFu;
  lastDrawnHeight = 0xFFFFFFFFu;
}

void ViewerTest::SetUp() {
  HeadlessReset();
  ResetViewerGlobals();
  CaptureMessagesBegin();
  // Counted before the window exists, so a test can compare against it after closing and find GDI
  // objects left behind.
  gdiAtStart = LiveGdiObjectCount();
  hwnd = CreateMainWindow(nullptr, nullptr, SW_SHOWNORMAL);
  ASSERT_NE(hwnd, nullptr);
  HeadlessPump();
}

void ViewerTest::TearDown() {
  HeadlessReset();
  ResetViewerGlobals();
}

// A failed write is recorded but does not stop the test, and the path is returned either way.
std::string ViewerTest::Egn(const std::string& name, const TestPicture& picture) {
  std::string path = folder + "/" + name;
  EXPECT_EQ(WriteTestEgn(path, picture), 1) << path;
  return path;
}

std::string ViewerTest::Title() {
  char title[2048];
  GetWindowTextA(hwnd, title, sizeof title);
  return title;
}

RECT ViewerTest::Client() {
  RECT rect = {};
  GetClientRect(hwnd, &rect);
  return rect;
}

RECT ViewerTest::Outer() {
  RECT rect = {};
  GetWindowRect(hwnd, &rect);
  return rect;
}

void ViewerTest::Drop(const std::vector<std::string>& paths) {
  HeadlessDropFiles(hwnd, paths);
  HeadlessPump();
}

void ViewerTest::Command(unsigned command) {
  // A failed assertion here returns from Command only; the calling test carries on.
  ASSERT_EQ(HeadlessMenuCommand(hwnd, command), 1) << command;
  HeadlessPump();
}

// Presses far apart in time, so no two make a double click.
void ViewerTest::Click(int rightButton) {
  clickTime += 10000;
  HeadlessMouseButton(hwnd, rightButton, clickTime);
  HeadlessPump();
}

// Bounds are exclusive: width 24 expects colour in columns 0 to 23 and black from 24. Passing 0, 0
// demands an all-black client area. The first wrong pixel ends the scan.
int ViewerTest::ShowsSolid(int width, int height, uint32_t colour) {
  RECT client = Client();
  for (int y = 0; y < client.bottom; y++) {
    for (int x = 0; x < client.right; x++) {
      uint32_t expected = x < width && y < height ? colour : 0;
      if (HeadlessClientPixel(hwnd, x, y) != expected) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                      << HeadlessClientPixel(hwnd, x, y) << ", not " << expected;
        return 0;
      }
    }
  }
  return 1;
}

int ViewerTest::CloseAndRun() {
  HeadlessCloseWindow(hwnd);
  return RunMessageLoop();
}
