// Window life cycle and the message queue: creation and destruction order, sent messages nesting,
// posted messages in order with WM_QUIT last, synthesised WM_PAINT, the end of a session.
#include <string.h>

#include <string>

#include "tests/wm/wm_fixture.h"

static const UINT WM_TEST_A = 0x0400;  // WM_USER and up: the test's own messages
static const UINT WM_TEST_B = 0x0401;
static const UINT WM_TEST_C = 0x0402;

TEST_F(WmTest, CreateSendsWmCreateWithTheMenuInPlace) {
  Register(0, nullptr, WM_TEST_MENU);
  DWORD checkResult = 0;
  wmHook = [&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_CREATE) {
      checkResult =
          CheckMenuItem(GetSubMenu(GetMenu(hwnd), 0), TEST_OPEN, MF_BYCOMMAND | MF_CHECKED);
    }
    return 0;
  };
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 640, 480);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(checkResult, static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(HeadlessMenuItemChecked(hwnd, TEST_OPEN), 1);
  EXPECT_EQ(Take(), std::vector<UINT>{WM_CREATE});
  char title[32];
  EXPECT_EQ(GetWindowTextA(hwnd, title, sizeof title), 11);
  EXPECT_STREQ(title, "Test window");
  // Showing sends the first WM_SIZE; UpdateWindow paints at once.
  ShowWindow(hwnd, SW_SHOWDEFAULT);
  UpdateWindow(hwnd);
  EXPECT_EQ(Take(), (std::vector<UINT>{WM_SIZE, WM_PAINT, WM_ERASEBKGND}));
}

TEST_F(WmTest, CreationFailsWhenWmCreateReturnsMinusOne) {
  Register(0, nullptr, nullptr);
  wmHook = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    *result = -1;
    return message == WM_CREATE;
  };
  EXPECT_EQ(Create(WS_OVERLAPPEDWINDOW, 100, 100), nullptr);
  EXPECT_EQ(Take(), (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(HeadlessMainWindow(), nullptr);
}

TEST_F(WmTest, CreationNeedsARegisteredClass) {
  Register(0, nullptr, nullptr);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                            nullptr, nullptr, nullptr),
            nullptr);
  WNDCLASSA again = {};
  again.lpfnWndProc = DefWindowProcA;
  again.lpszClassName = "wmtest";  // class names compare without case
  EXPECT_EQ(RegisterClassA(&again), 0);
}

TEST_F(WmTest, DestroyWindowSendsDestroyThenNcDestroyAndInvalidatesTheHandle) {
  Register(0, nullptr, WM_TEST_MENU);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  PostMessageA(hwnd, WM_TEST_A, 0, 0);
  Take();
  ASSERT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(Take(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  RECT rect;
  EXPECT_FALSE(GetClientRect(hwnd, &rect));
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_EQ(GetMenu(hwnd), nullptr);
  EXPECT_EQ(SendMessageA(hwnd, WM_TEST_A, 0, 0), 0);
  EXPECT_FALSE(PostMessageA(hwnd, WM_TEST_A, 0, 0));
  // The message posted before is gone with the window, and a new window gets a new handle.
  HeadlessPump();
  EXPECT_TRUE(Take().empty());
  EXPECT_NE(Create(WS_OVERLAPPEDWINDOW, 200, 200), hwnd);
}

TEST_F(WmTest, SendMessageRunsTheProcedureAtOnceNested) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 100, 100);
  std::vector<std::string> trace;
  wmHook = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message == WM_TEST_A) {
      trace.push_back("A in");
      *result = SendMessageA(window, WM_TEST_B, 0, 0) + 1;
      trace.push_back("A out");
      return 1;
    }
    if (message == WM_TEST_B) {
      trace.push_back("B");
      *result = 41;
      return 1;
    }
    return 0;
  };
  EXPECT_EQ(SendMessageA(hwnd, WM_TEST_A, 0, 0), 42);
  EXPECT_EQ(trace, (std::vector<std::string>{"A in", "B", "A out"}));
}

TEST_F(WmTest, PostedMessagesComeInOrderAndWmQuitLast) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 100, 100);
  ShowWindow(hwnd, SW_SHOW);
  PostMessageA(hwnd, WM_TEST_A, 1, 2);
  PostQuitMessage(7);
  PostMessageA(hwnd, WM_TEST_B, 0, 0);
  wmHook = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_TEST_B) PostMessageA(window, WM_TEST_C, 0, 0);
    return 0;
  };
  std::vector<UINT> got;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    got.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(7));
  // The quit comes after every posted message, those posted on the way included, and before the
  // paint the window still needs.
  EXPECT_EQ(got, (std::vector<UINT>{WM_TEST_A, WM_TEST_B, WM_TEST_C}));
  EXPECT_FALSE(HeadlessQuitPosted(nullptr));
}

TEST_F(WmTest, PumpDispatchesEverythingButLeavesTheQuit) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 100, 100);
  ShowWindow(hwnd, SW_SHOW);
  Take();
  wmHook = [](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_TEST_A) PostQuitMessage(3);
    return 0;
  };
  PostMessageA(hwnd, WM_TEST_A, 0, 0);
  HeadlessPump();
  EXPECT_EQ(Take(), std::vector<UINT>{WM_TEST_A});
  int code = 0;
  EXPECT_TRUE(HeadlessQuitPosted(&code));
  EXPECT_EQ(code, 3);
  wmHook = nullptr;
  MSG msg;
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  // Without the quit, the synthesised WM_PAINT comes; DefWindowProcA validates.
  HeadlessPump();
  EXPECT_EQ(Take(), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  HeadlessPump();
  EXPECT_TRUE(Take().empty());
}

TEST_F(WmTest, PumpStopsOnAProcedureThatNeverValidates) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 100, 100);
  ShowWindow(hwnd, SW_SHOW);
  Take();
  wmHook = [](HWND, UINT message, WPARAM, LPARAM, LRESULT*) { return message == WM_PAINT; };
  HeadlessPump();
  EXPECT_EQ(Take(), std::vector<UINT>{WM_PAINT});
}

// With nothing queued and no input to come, the headless session ends: the windows are destroyed
// and the loop ends.
TEST_F(WmTest, GetMessageEndsTheSessionWhenNoInputCanCome) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 100, 100);
  MSG msg;
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(0));
  EXPECT_EQ(Take(), (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  RECT rect;
  EXPECT_FALSE(GetWindowRect(hwnd, &rect));
}

TEST_F(WmTest, TitleGoesThroughWmSetText) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 100, 100);
  Take();
  ASSERT_TRUE(SetWindowTextA(hwnd, "新しい題名"));
  EXPECT_EQ(Take(), std::vector<UINT>{WM_SETTEXT});
  char title[64];
  EXPECT_EQ(GetWindowTextA(hwnd, title, sizeof title), static_cast<int>(strlen("新しい題名")));
  EXPECT_STREQ(title, "新しい題名");
  // Bounded by the caller's buffer.
  EXPECT_EQ(GetWindowTextA(hwnd, title, 4), 3);
  EXPECT_EQ(std::string(title), std::string("新しい題名").substr(0, 3));
}
