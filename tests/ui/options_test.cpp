// The Option menu: the window following the picture's size, the fit modes with their check
// marks, and a client size that comes out right however the menu bar wraps.
#include "platform/testing/headless.h"
#include "tests/ui/viewer_fixture.h"
#include "ui/main_window.h"
#include "ui/paint.h"

namespace {

using OptionsTest = ViewerTest;

const TestPicture LARGE = {800, 600, 24, 0, 0, 0x446688};

TEST_F(OptionsTest, SyncOnResizesTheClientToThePictureAndOffKeepsTheSize) {
  Drop({Egn("large.egn", LARGE)});
  ASSERT_EQ(Client().right, 640);
  Command(IDM_SYNC);
  EXPECT_EQ(syncWindowSize, 1);
  EXPECT_EQ(HeadlessMenuItemChecked(hwnd, IDM_SYNC), 1);
  EXPECT_EQ(Client().right, 800);
  EXPECT_EQ(Client().bottom, 600);
  EXPECT_EQ(Outer().left, 0);
  EXPECT_EQ(Outer().top, 0);
  EXPECT_TRUE(ShowsSolid(800, 600, LARGE.solid));

  Command(IDM_SYNC);
  EXPECT_EQ(HeadlessMenuItemChecked(hwnd, IDM_SYNC), 0);
  EXPECT_EQ(Client().right, 800);
  EXPECT_EQ(Client().bottom, 600);
}

TEST_F(OptionsTest, SyncOnMakesEachNewPictureSetTheClientSize) {
  Command(IDM_SYNC);
  EXPECT_EQ(Client().right, 640);
  Drop({Egn("small.egn", {300, 200, 24, 0, 0, 0x123456}), Egn("large.egn", LARGE)});
  EXPECT_EQ(Client().right, 800);
  EXPECT_EQ(Client().bottom, 600);
  Click(0);
  EXPECT_EQ(Client().right, 428);
  EXPECT_EQ(Client().bottom, 200);
  EXPECT_TRUE(ShowsSolid(300, 200, 0x123456));
}

TEST_F(OptionsTest, FitCommandsMoveTheCheckMarkAndRedrawThePicture) {
  const struct {
    unsigned command;
    int mode;
  } cases[] = {
      {IDM_FIT_NONE, FIT_NONE},
      {IDM_FIT_ALWAYS, FIT_ALWAYS},
      {IDM_FIT_SHRINK, FIT_SHRINK},
  };
  Command(IDM_FIT_ALWAYS);
  EXPECT_EQ(fitMode, FIT_ALWAYS);
  EXPECT_TRUE(ShowsSolid(0, 0, 0));
  Drop({Egn("wide.egn", {1280, 480, 24, 0, 0, 0x808000})});
  EXPECT_TRUE(ShowsSolid(640, 240, 0x808000));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Command(c.command);
    EXPECT_EQ(fitMode, c.mode);
    const UINT fitItems[] = {IDM_FIT_SHRINK, IDM_FIT_ALWAYS, IDM_FIT_NONE};
    for (UINT item : fitItems)
      EXPECT_EQ(HeadlessMenuItemChecked(hwnd, item), item == c.command ? 1 : 0);
  }
  // Shrink again: the fill before the smaller picture clears what the unscaled one left.
  EXPECT_TRUE(ShowsSolid(640, 240, 0x808000));
}

// At 100 pixels wide the menu bar's four items need several lines; the second pass of
// SetClientSize makes up for the estimate, which counts one.
TEST_F(OptionsTest, ClientSizeIsExactEvenWhenTheMenuBarWraps) {
  SetClientSize(hwnd, 640, 480);
  int frameWide = (Outer().bottom - Outer().top) - Client().bottom;
  SetClientSize(hwnd, 100, 90);
  EXPECT_EQ(Client().right, 100);
  EXPECT_EQ(Client().bottom, 90);
  int frameNarrow = (Outer().bottom - Outer().top) - Client().bottom;
  EXPECT_GT(frameNarrow, frameWide);
  EXPECT_EQ(Outer().left, 0);
  EXPECT_EQ(Outer().top, 0);
}

// The window follows the picture, but its client area is never narrower than the menu bar on one
// line (the layer's estimate: 428 pixels for the viewer's four items) and the window stays on the
// work area (the headless screen, 1280 x 1024): smaller when the picture is larger, moved back
// when it reaches past an edge. The default fit mode shrinks what does not fit.
TEST_F(OptionsTest, TheWindowFollowsThePictureWithinTheMenuBarAndTheWorkArea) {
  const struct {
    const char* name;
    int width, height;  // the picture
    int x, y;           // where the window is before
    int clientWidth, clientHeight;
    int left, top;  // where the window is after
  } cases[] = {
      {"1 x 1", 1, 1, 0, 0, 428, 1, 0, 0},
      {"70 x 46", 70, 46, 0, 0, 428, 46, 0, 0},
      {"larger than the screen", 2600, 2000, 0, 0, 1272, 1024 - 8 - 19 - 19, 0, 0},
      {"past the corner", 800, 600, 900, 700, 800, 600, 1280 - 808, 1024 - 646},
  };
  Command(IDM_SYNC);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowPos(hwnd, nullptr, c.x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Drop({Egn("picture.egn", {c.width, c.height, 24, 0, 0, 0x204060})});
    EXPECT_EQ(Client().right, c.clientWidth);
    EXPECT_EQ(Client().bottom, c.clientHeight);
    EXPECT_EQ(Outer().left, c.left);
    EXPECT_EQ(Outer().top, c.top);
    RECT first, last;
    ASSERT_TRUE(GetMenuItemRect(hwnd, GetMenu(hwnd), 0, &first));
    ASSERT_TRUE(GetMenuItemRect(hwnd, GetMenu(hwnd), 3, &last));
    EXPECT_EQ(last.top, first.top) << "the menu bar wraps";
  }
}

TEST_F(OptionsTest, FitWindowToImageChangesNothingWithSyncOffOrWithoutAnImage) {
  syncWindowSize = 1;
  FitWindowToImage(hwnd, &currentImage);
  EXPECT_EQ(Client().right, 640);
  syncWindowSize = 0;
  Drop({Egn("large.egn", LARGE)});
  FitWindowToImage(hwnd, &currentImage);
  EXPECT_EQ(Client().right, 640);
  EXPECT_EQ(Client().bottom, 480);
}

// The class redraws the whole window after a change of size, so the picture is fitted again.
TEST_F(OptionsTest, ResizingByTheFrameFitsThePictureAgain) {
  Drop({Egn("large.egn", LARGE)});
  EXPECT_TRUE(ShowsSolid(640, 480, LARGE.solid));
  RECT outer = Outer();
  HeadlessResizeWindow(hwnd, (outer.right - outer.left) - 240, (outer.bottom - outer.top) - 80);
  HeadlessPump();
  ASSERT_EQ(Client().right, 400);
  ASSERT_GE(Client().bottom, 300);
  EXPECT_TRUE(ShowsSolid(400, 300, LARGE.solid));
}

}  // namespace
