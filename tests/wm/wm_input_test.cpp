// Input as the host delivers it: double clicks only for CS_DBLCLKS classes, key repeats, menu
// commands, the close box and the default handling that ends in DestroyWindow.
#include "tests/wm/wm_fixture.h"

TEST_F(WmTest, DoubleClicksOnlyForDblClkClasses) {
  struct Case {
    const char* name;
    UINT classStyle;
    int secondRight;  // the second press: 0 left, 1 right
    uint32_t secondTime;
    std::vector<UINT> presses;  // WM_xBUTTONDOWN / WM_xBUTTONDBLCLK of the three presses
  } cases[] = {
      {"quick second press",
       CS_DBLCLKS,
       0,
       1400,
       {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}},
      {"at 500 ms", CS_DBLCLKS, 0, 1500, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}},
      {"too late", CS_DBLCLKS, 0, 1501, {WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
      {"other button", CS_DBLCLKS, 1, 1100, {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDOWN}},
      {"class without",
       CS_HREDRAW | CS_VREDRAW,
       0,
       1100,
       {WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
  };
  for (const Case& c : cases) {
    Register(c.classStyle, nullptr, nullptr);
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
    Take();
    HeadlessMouseButton(hwnd, 0, 1000);
    HeadlessMouseButton(hwnd, c.secondRight, c.secondTime);
    HeadlessMouseButton(hwnd, 0, c.secondTime + 100);
    HeadlessPump();
    EXPECT_EQ(Take({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}), c.presses)
        << c.name;
    HeadlessReset();
  }
}

TEST_F(WmTest, EachPressIsFollowedByItsRelease) {
  Register(CS_DBLCLKS, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  Take();
  HeadlessMouseButton(hwnd, 1, 10);
  HeadlessMouseButton(hwnd, 1, 20);
  HeadlessPump();
  EXPECT_EQ(Take({WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK}),
            (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}));
}

TEST_F(WmTest, DefWindowProcIgnoresDoubleClicks) {
  Register(CS_DBLCLKS, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  EXPECT_EQ(DefWindowProcA(hwnd, WM_LBUTTONDBLCLK, 0, 0), 0);
  EXPECT_EQ(DefWindowProcA(hwnd, WM_RBUTTONDBLCLK, 0, 0), 0);
  EXPECT_EQ(HeadlessMainWindow(), hwnd);
}

TEST_F(WmTest, KeysRepeatThenRelease) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  Take();
  HeadlessKey(hwnd, VK_SPACE, 3);
  HeadlessPump();
  ASSERT_EQ(wmLog.size(), 4u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(wmLog[static_cast<size_t>(i)].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(wmLog[static_cast<size_t>(i)].wParam, static_cast<WPARAM>(VK_SPACE));
    // Bit 30: the key was already down, for the auto-repeats.
    EXPECT_EQ((wmLog[static_cast<size_t>(i)].lParam >> 30) & 1, i == 0 ? 0 : 1);
  }
  EXPECT_EQ(wmLog[3].message, static_cast<UINT>(WM_KEYUP));
}

TEST_F(WmTest, MenuCommandsAreQueuedForItemsOfTheMenu) {
  Register(0, nullptr, WM_TEST_MENU);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 640, 480);
  Take();
  EXPECT_TRUE(HeadlessMenuCommand(hwnd, TEST_OPEN));  // in a popup
  EXPECT_TRUE(HeadlessMenuCommand(hwnd, TEST_BAR));   // on the menu bar itself
  EXPECT_FALSE(HeadlessMenuCommand(hwnd, 99));
  EXPECT_FALSE(HeadlessMenuCommand(hwnd, 0));  // separators have no command
  HeadlessPump();
  ASSERT_EQ(wmLog.size(), 2u);
  EXPECT_EQ(wmLog[0].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(wmLog[0].wParam, static_cast<WPARAM>(TEST_OPEN));
  EXPECT_EQ(wmLog[0].lParam, 0);
  EXPECT_EQ(wmLog[1].wParam, static_cast<WPARAM>(TEST_BAR));
}

TEST_F(WmTest, CloseBoxDestroysThroughDefWindowProc) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  wmHook = [](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return 0;
  };
  Take();
  HeadlessCloseWindow(hwnd);
  HeadlessPump();
  EXPECT_EQ(Take(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(HeadlessMainWindow(), nullptr);
  EXPECT_TRUE(HeadlessQuitPosted(nullptr));
}

TEST_F(WmTest, ResizeByTheUserSendsWmSize) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  Take();
  HeadlessResizeWindow(hwnd, 308, 227);
  ASSERT_EQ(wmLog.size(), 1u);
  EXPECT_EQ(wmLog[0].message, static_cast<UINT>(WM_SIZE));
  EXPECT_EQ(wmLog[0].lParam, static_cast<LPARAM>((200 << 16) | 300));
}
