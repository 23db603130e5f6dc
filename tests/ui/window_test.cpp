// The main window from start to close: its first state, the file queue driven by drops, the open
// dialog and clicks, and what closing leaves behind.
#include <string.h>

#include "platform/testing/headless.h"
#include "tests/support/message_capture.h"
#include "tests/ui/viewer_fixture.h"
#include "ui/main_window.h"
#include "viewer/file_queue.h"

namespace {

const TestPicture RED = {32, 24, 24, 0, 0, 0xC02020};
const TestPicture GREEN = {40, 20, 24, 0, 0, 0x20C020};
const TestPicture BLUE = {24, 30, 24, 0, 0, 0x2020C0};

using WindowTest = ViewerTest;

TEST_F(WindowTest, StartsWithA640x480ClientAtTheTopLeftAndTheShrinkCheckMark) {
  RECT client = Client();
  RECT outer = Outer();
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(Title(), "Morvane Load");
  EXPECT_EQ(HeadlessMenuItemChecked(hwnd, IDM_SYNC), 0);
  EXPECT_EQ(HeadlessMenuItemChecked(hwnd, IDM_FIT_SHRINK), 1);
  EXPECT_EQ(HeadlessMenuItemChecked(hwnd, IDM_FIT_ALWAYS), 0);
  EXPECT_EQ(HeadlessMenuItemChecked(hwnd, IDM_FIT_NONE), 0);
  EXPECT_EQ(currentImage.bitCount, 0);
  EXPECT_TRUE(ShowsSolid(0, 0, 0));
}

TEST_F(WindowTest, DroppedFilesShowLastListedFirstThenNoDataKeepsThePicture) {
  std::string f1 = Egn("f1.egn", RED), f2 = Egn("f2.egn", GREEN), f3 = Egn("f3.egn", BLUE);
  Drop({f1, f2, f3});
  EXPECT_EQ(openPath, f3);
  EXPECT_EQ(Title(), "(3):[1/1]|" + f3);
  EXPECT_TRUE(ShowsSolid(24, 30, BLUE.solid));
  Click(0);
  EXPECT_EQ(Title(), "(2):[1/1]|" + f2);
  EXPECT_TRUE(ShowsSolid(40, 20, GREEN.solid));
  Click(1);
  EXPECT_EQ(Title(), "(1):[1/1]|" + f1);
  EXPECT_TRUE(ShowsSolid(32, 24, RED.solid));
  EXPECT_EQ(fileQueue.count, 0);

  Click(0);
  EXPECT_EQ(Title(), "No Data");
  EXPECT_EQ(currentImage.bitCount, 24);
  EXPECT_STREQ(currentImage.sourcePath, f1.c_str());
  EXPECT_EQ(Client().right, 640);
  EXPECT_TRUE(ShowsSolid(32, 24, RED.solid));
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

TEST_F(WindowTest, LoadFileGoesInFrontOfWaitingFilesThroughItsOpenDialog) {
  std::string f1 = Egn("f1.egn", RED), f2 = Egn("f2.egn", GREEN), f3 = Egn("f3.egn", BLUE);
  std::string loaded = Egn("loaded.egn", GREEN);
  Drop({f1, f2, f3});
  HeadlessTakeDialogCalls();
  HeadlessQueueDialogAnswer(loaded.c_str());
  Command(IDM_LOAD);
  EXPECT_EQ(Title(), "(3):[1/1]|" + loaded);

  std::vector<HeadlessDialogCall> calls = HeadlessTakeDialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].save, 0);
  EXPECT_EQ(calls[0].structSize, OPENFILENAME_SIZE_VERSION_400);
  EXPECT_EQ(calls[0].owner, hwnd);
  EXPECT_EQ(calls[0].title, "ファイルを読み込む");
  static const char filter[] = "EGN file (*.EGN)\0*.EGN\0すべてのファイル\0*.*\0";
  EXPECT_EQ(calls[0].filter, std::string(filter, sizeof filter));
  EXPECT_EQ(calls[0].flags, 0x804u);
  EXPECT_EQ(calls[0].defExt, "EGN");
  EXPECT_EQ(calls[0].initialFile, f3);

  Click(0);
  EXPECT_EQ(Title(), "(2):[1/1]|" + f2);
  Click(0);
  EXPECT_EQ(Title(), "(1):[1/1]|" + f1);
}

TEST_F(WindowTest, CancelledLoadFileChangesNothing) {
  std::string f1 = Egn("f1.egn", RED), f2 = Egn("f2.egn", GREEN);
  Drop({f1, f2});
  HeadlessQueueDialogAnswer(nullptr);
  Command(IDM_LOAD);
  EXPECT_EQ(Title(), "(2):[1/1]|" + f2);
  EXPECT_EQ(openPath, f2);
  EXPECT_EQ(fileQueue.count, 1);
  EXPECT_TRUE(ShowsSolid(40, 20, GREEN.solid));
}

TEST_F(WindowTest, AFailingFileIsReportedAndTheNextClickGoesOn) {
  std::string good1 = Egn("good1.egn", RED), good2 = Egn("good2.egn", BLUE);
  std::string missing = folder + "/missing.egn";
  Command(IDM_SYNC);
  Drop({good1, missing, good2});
  EXPECT_EQ(Title(), "(3):[1/1]|" + good2);
  RECT before = Client();
  CaptureMessagesTake();

  Click(0);
  EXPECT_EQ(Title(), "Error|" + missing);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find(missing), std::string::npos) << messages[0].text;
  EXPECT_EQ(fileQueue.count, 1);
  EXPECT_EQ(Client().right, before.right);
  EXPECT_EQ(Client().bottom, before.bottom);
  EXPECT_TRUE(ShowsSolid(24, 30, BLUE.solid));

  Click(0);
  EXPECT_EQ(Title(), "(1):[1/1]|" + good1);
  EXPECT_EQ(Client().bottom, 24);
}

// Closing by the close box, by Quit(&Q), by q and by Escape end alike, also from full screen: the
// loop's exit code 0, the queue empty and every GDI object of the image released (and the menu
// put aside for full screen, which the sanitizer build would see leak).
TEST_F(WindowTest, ClosingEndsTheLoopWithNothingLeft) {
  enum Way { CLOSE_BOX, QUIT_COMMAND, KEYS };
  const struct {
    const char* how;
    Way way;
    std::vector<UINT> keys;
  } ways[] = {
      {"close box", CLOSE_BOX, {}},
      {"Quit(&Q)", QUIT_COMMAND, {}},
      {"q", KEYS, {'Q'}},
      {"Escape", KEYS, {VK_ESCAPE}},
      {"q in full screen", KEYS, {VK_F11, 'Q'}},
      {"close box in full screen", CLOSE_BOX, {'F'}},
      {"Escape twice from full screen", KEYS, {VK_F11, VK_ESCAPE, VK_ESCAPE}},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    HeadlessReset();
    ResetViewerGlobals();
    int gdiBefore = LiveGdiObjectCount();
    hwnd = CreateMainWindow(nullptr, nullptr, SW_SHOWNORMAL);
    ASSERT_NE(hwnd, nullptr);
    Drop({Egn("a.egn", RED), Egn("b.egn", GREEN), Egn("c.egn", BLUE)});
    EXPECT_EQ(fileQueue.count, 2);
    EXPECT_GT(LiveGdiObjectCount(), gdiBefore);
    for (UINT key : way.keys) HeadlessKey(hwnd, key, 1);
    if (way.way == QUIT_COMMAND) {
      ASSERT_EQ(HeadlessMenuCommand(hwnd, IDM_QUIT), 1);
    }
    if (way.way == CLOSE_BOX) HeadlessCloseWindow(hwnd);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(HeadlessMainWindow(), nullptr);
    EXPECT_EQ(fileQueue.count, 0);
    EXPECT_EQ(fileQueue.head, nullptr);
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
  }
  EXPECT_EQ(LiveGdiObjectCount(), gdiAtStart);
}

// Full screen: the window covers the screen without frame or menu, the picture centred on black
// and fitted to the screen as the fit mode says; leaving puts back the window as it was. A picture
// shown meanwhile does not resize the window, even with the window following the picture.
TEST_F(WindowTest, FullScreenCoversTheScreenAndLeavesTheWindowAsItWas) {
  const struct {
    const char* name;
    UINT enter;
    UINT leave;
  } toggles[] = {
      {"F11, F11", VK_F11, VK_F11}, {"f, Escape", 'F', VK_ESCAPE}, {"F11, f", VK_F11, 'F'}};
  std::string red = Egn("red.egn", RED), green = Egn("green.egn", GREEN);
  for (const auto& toggle : toggles) {
    SCOPED_TRACE(toggle.name);
    Drop({red, green});
    HeadlessResizeWindow(hwnd, 500, 400);
    HeadlessPump();
    RECT outerBefore = Outer();
    RECT clientBefore = Client();
    HMENU menu = GetMenu(hwnd);
    ASSERT_NE(menu, nullptr);

    HeadlessKey(hwnd, toggle.enter, 1);
    HeadlessPump();
    RECT outer = Outer();
    RECT client = Client();
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    EXPECT_EQ(outer.right, 1280);
    EXPECT_EQ(outer.bottom, 1024);
    EXPECT_EQ(client.right, 1280);
    EXPECT_EQ(client.bottom, 1024);
    EXPECT_EQ(GetMenu(hwnd), nullptr);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION, 0);
    // 40 x 20 green in the middle of the screen, black around it.
    EXPECT_EQ(HeadlessClientPixel(hwnd, 620, 502), GREEN.solid);
    EXPECT_EQ(HeadlessClientPixel(hwnd, 659, 521), GREEN.solid);
    EXPECT_EQ(HeadlessClientPixel(hwnd, 619, 502), 0u);
    EXPECT_EQ(HeadlessClientPixel(hwnd, 660, 521), 0u);
    EXPECT_EQ(HeadlessClientPixel(hwnd, 620, 501), 0u);
    EXPECT_EQ(HeadlessClientPixel(hwnd, 659, 522), 0u);
    EXPECT_EQ(HeadlessClientPixel(hwnd, 0, 0), 0u);

    // Without a menu the option commands come from elsewhere. Always scaled: 32 x 24 red takes
    // the screen's width, 40 times as large, 1280 x 960.
    SendMessageA(hwnd, WM_COMMAND, IDM_SYNC, 0);
    Click(0);
    EXPECT_EQ(Title(), "(1):[1/1]|" + red);
    EXPECT_EQ(Client().right, 1280);
    EXPECT_EQ(Client().bottom, 1024);
    SendMessageA(hwnd, WM_COMMAND, IDM_FIT_ALWAYS, 0);
    HeadlessPump();
    EXPECT_EQ(HeadlessClientPixel(hwnd, 0, 32), RED.solid);
    EXPECT_EQ(HeadlessClientPixel(hwnd, 1279, 991), RED.solid);
    EXPECT_EQ(HeadlessClientPixel(hwnd, 640, 31), 0u);
    EXPECT_EQ(HeadlessClientPixel(hwnd, 640, 992), 0u);

    HeadlessKey(hwnd, toggle.leave, 1);
    HeadlessPump();
    EXPECT_EQ(GetMenu(hwnd), menu);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    RECT outerAfter = Outer();
    RECT clientAfter = Client();
    EXPECT_EQ(memcmp(&outerAfter, &outerBefore, sizeof outerAfter), 0);
    EXPECT_EQ(memcmp(&clientAfter, &clientBefore, sizeof clientAfter), 0);
    // Back in the window, scaled at its top-left corner.
    EXPECT_EQ(HeadlessClientPixel(hwnd, 0, 0), RED.solid);
    EXPECT_NE(HeadlessMainWindow(), nullptr);
    Command(IDM_SYNC);
    Command(IDM_FIT_SHRINK);
  }
}

}  // namespace
