// Input as the host delivers it: double clicks only for CS_DBLCLKS classes, WM_MOUSEACTIVATE
// before a press on an inactive window, key repeats, menu commands, the close box and the default
// handling that ends in DestroyWindow.
#include "tests/wm/wm_fixture.h"

// Feeds mouse, key, wheel, menu and frame events through the headless host and checks which
// messages reach the window procedure, and with what parameters. The usual path is Register,
// Create, Take to drop the creation messages, the input, then HeadlessPump to deliver what was
// queued. Parameters have to be read from wmLog before Take is called, because Take returns ids
// only and empties the log.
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
    // The limit of 500 ms is inclusive: a second press at 1500 pairs with the one at 1000, but at
    // 1501 it does not, and the third press at 1601 then pairs with the second. After a double
    // click the count starts afresh, so the third press is a plain one. A press of the other
    // button in between also breaks the pair.
    HeadlessMouseButton(hwnd, 0, 1000);
    HeadlessMouseButton(hwnd, c.secondRight, c.secondTime);
    HeadlessMouseButton(hwnd, 0, c.secondTime + 100);
    HeadlessPump();
    EXPECT_EQ(Take({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}), c.presses)
        << c.name;
    // The next pass registers the same class name again, which would fail while the old class
    // exists.
    HeadlessReset();
  }
}

TEST_F(WmTest, EachPressIsFollowedByItsRelease) {
  Register(CS_DBLCLKS, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  Take();
  // One call brings both press and release. The second press, 10 ms later, arrives as a double
  // click in place of the button-down, and its release is unchanged.
  HeadlessMouseButton(hwnd, 1, 10);
  HeadlessMouseButton(hwnd, 1, 20);
  HeadlessPump();
  EXPECT_EQ(Take({WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK}),
            (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}));
}

// A press on a window that another program's window left inactive is asked about first: the
// answer activates it or not and keeps or drops that press; once active, presses come as they are.
TEST_F(WmTest, APressOnAnInactiveWindowIsAskedAboutFirst) {
  struct Case {
    const char* name;
    // No MA_ answer is 0, so 0 is free to mean that the hook stays out.
    LRESULT answer;  // 0: DefWindowProcA's
    int activates;
    std::vector<UINT> first;  // what the first press brings
  } cases[] = {
      {"default", 0, 1, {WM_MOUSEACTIVATE, WM_RBUTTONDOWN, WM_RBUTTONUP}},
      {"activate and eat", MA_ACTIVATEANDEAT, 1, {WM_MOUSEACTIVATE, WM_RBUTTONUP}},
      {"no activate", MA_NOACTIVATE, 0, {WM_MOUSEACTIVATE, WM_RBUTTONDOWN, WM_RBUTTONUP}},
      {"no activate and eat", MA_NOACTIVATEANDEAT, 0, {WM_MOUSEACTIVATE, WM_RBUTTONUP}},
  };
  const std::vector<UINT> mouse = {WM_MOUSEACTIVATE, WM_RBUTTONDOWN, WM_RBUTTONUP};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Register(0, nullptr, nullptr);
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_EQ(GetActiveWindow(), hwnd);
    // The window is active here, so this press must come without WM_MOUSEACTIVATE.
    HeadlessMouseButton(hwnd, 1, 1000);
    HeadlessPump();
    EXPECT_EQ(Take(mouse), (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP}));
    LRESULT answer = c.answer;
    // The answer is captured by value, since the hook stays installed after this pass. *result
    // counts only when the hook returns 1.
    wmHook = [answer](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
      *result = answer;
      return message == WM_MOUSEACTIVATE && answer != 0;
    };
    // Leaves no window active, as when another program comes to the front.
    HeadlessActivate(hwnd, 0);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    HeadlessMouseButton(hwnd, 1, 2000);
    HeadlessPump();
    std::vector<LoggedMessage> asked;
    for (const LoggedMessage& logged : wmLog)
      if (logged.message == WM_MOUSEACTIVATE) asked.push_back(logged);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].wParam, reinterpret_cast<WPARAM>(hwnd));
    // The high word names the mouse message that caused the question, the low word the part of the
    // window that was hit.
    EXPECT_EQ(asked[0].lParam, static_cast<LPARAM>((WM_RBUTTONDOWN << 16) | HTCLIENT));
    EXPECT_EQ(Take(mouse), c.first);
    EXPECT_EQ(GetActiveWindow(), c.activates ? hwnd : nullptr);
    HeadlessMouseButton(hwnd, 1, 3000);
    HeadlessPump();
    // A window that was not activated is asked again at the next press, so the whole first
    // sequence repeats.
    std::vector<UINT> second =
        c.activates ? std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP} : c.first;
    EXPECT_EQ(Take(mouse), second);
    HeadlessReset();
  }
}

TEST_F(WmTest, DefWindowProcIgnoresDoubleClicks) {
  Register(CS_DBLCLKS, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  EXPECT_EQ(DefWindowProcA(hwnd, WM_LBUTTONDBLCLK, 0, 0), 0);
  EXPECT_EQ(DefWindowProcA(hwnd, WM_RBUTTONDBLCLK, 0, 0), 0);
  // The window must survive both calls; HeadlessMainWindow would be null once it was destroyed.
  EXPECT_EQ(HeadlessMainWindow(), hwnd);
}

TEST_F(WmTest, KeysRepeatThenRelease) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  Take();
  // A count of 3 gives three WM_KEYDOWN and a single WM_KEYUP, four messages in all.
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
  // The result tells whether the menu has an item with that id. The two refused ids queue nothing,
  // which leaves two messages in the log.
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
  // Returning 0 passes every message on, so DefWindowProcA still answers WM_CLOSE by destroying
  // the window. The hook only adds the quit message.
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
  // WM_SIZE arrives without a pump and carries the client size, height in the high word: 308 - 2 x
  // 4 = 300 across, and 227 - 2 x 4 - 19 for the caption = 200 down.
  HeadlessResizeWindow(hwnd, 308, 227);
  ASSERT_EQ(wmLog.size(), 1u);
  EXPECT_EQ(wmLog[0].message, static_cast<UINT>(WM_SIZE));
  EXPECT_EQ(wmLog[0].lParam, static_cast<LPARAM>((200 << 16) | 300));
}

// WM_MOUSEWHEEL as Windows sends it: the signed distance in the high word of wParam, the cursor in
// screen coordinates in lParam.
TEST_F(WmTest, TheWheelCarriesItsDistanceAndTheCursorOnTheScreen) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  SetWindowPos(hwnd, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Take();
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  // Half of what the frame takes across is one side's border, here (200 - 192) / 2 = 4. The
  // caption lies only at the top, so the client's top edge is found from the bottom: 240 - 4 - 173
  // = 63. The expected cursor is the client's top left corner, (34, 63).
  int border = (outer.right - outer.left - client.right) / 2;
  for (int delta : {WHEEL_DELTA, -WHEEL_DELTA, 3 * WHEEL_DELTA, -1}) {
    SCOPED_TRACE(delta);
    Take();
    HeadlessMouseWheel(hwnd, delta);
    HeadlessPump();
    std::vector<LoggedMessage> wheels;
    for (const LoggedMessage& logged : wmLog) {
      if (logged.message == WM_MOUSEWHEEL) wheels.push_back(logged);
    }
    ASSERT_EQ(wheels.size(), 1u);
    // The distance is a signed 16-bit value, so -120 travels as 0xFF88 and has to come back
    // negative. The low word, which holds key flags, stays 0.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), delta);
    EXPECT_EQ(wheels[0].wParam & 0xFFFF, 0u);
    EXPECT_EQ(static_cast<int16_t>(wheels[0].lParam & 0xFFFF), 30 + border);
    EXPECT_EQ(static_cast<int16_t>((wheels[0].lParam >> 16) & 0xFFFF),
              outer.bottom - border - client.bottom);
  }
}

// Full screen as programs make it: the style without frame, the menu taken off, SWP_FRAMECHANGED
// for the same or another rectangle; the client area follows each time, and the menu comes back.
TEST_F(WmTest, StyleAndMenuChangeTheFrameWithSwpFrameChanged) {
  Register(0, nullptr, WM_TEST_MENU);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 300, 200);
  HMENU menu = GetMenu(hwnd);
  ASSERT_NE(menu, nullptr);
  RECT windowed, windowedClient, client;
  GetWindowRect(hwnd, &windowed);
  GetClientRect(hwnd, &windowedClient);
  // Visibility is a state bit kept among the style bits, so it is masked out of the comparison.
  EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & ~WS_VISIBLE, WS_OVERLAPPEDWINDOW);

  MONITORINFO monitor;
  // GetMonitorInfoA needs the size filled in before the call.
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor));
  EXPECT_EQ(monitor.rcMonitor.right, 1280);
  EXPECT_EQ(monitor.rcMonitor.bottom, 1024);
  EXPECT_EQ(monitor.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));

  // Taking the menu off does not destroy it, so the saved handle can be attached again below.
  EXPECT_TRUE(SetMenu(hwnd, nullptr));
  EXPECT_EQ(GetMenu(hwnd), nullptr);
  SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP));
  Take();
  // The changed style and missing menu count for the frame from this call on. A bare WS_POPUP has
  // no border or caption, so the client fills the whole 1280 x 1024.
  EXPECT_TRUE(SetWindowPos(hwnd, HWND_TOP, 0, 0, 1280, 1024, SWP_FRAMECHANGED));
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 1280);
  EXPECT_EQ(client.bottom, 1024);
  EXPECT_EQ(Take({WM_SIZE}), std::vector<UINT>{WM_SIZE});

  SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(WS_OVERLAPPEDWINDOW));
  EXPECT_TRUE(SetMenu(hwnd, menu));
  EXPECT_TRUE(SetWindowPos(hwnd, nullptr, windowed.left, windowed.top,
                           windowed.right - windowed.left, windowed.bottom - windowed.top,
                           SWP_NOZORDER | SWP_FRAMECHANGED));
  RECT back;
  GetWindowRect(hwnd, &back);
  EXPECT_EQ(back.right - back.left, 300);
  EXPECT_EQ(back.bottom - back.top, 200);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, windowedClient.right);
  EXPECT_EQ(client.bottom, windowedClient.bottom);
  // Without the menu the client would be 200 - 8 - 19 = 173 high, so a height below 162 shows that
  // the bar takes up room again.
  EXPECT_LT(client.bottom, 200 - 19 - 19);
  // A menu a window shows is the window's to destroy.
  EXPECT_FALSE(DestroyMenu(menu));
}
