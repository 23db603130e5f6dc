// Frame geometry: AdjustWindowRect, GetWindowRect, GetClientRect and SetWindowPos agree, and the
// two-pass client sizing comes out exact even when the menu bar wraps.
#include "tests/wm/wm_fixture.h"

static const DWORD FIXED_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

static RECT Rect(HWND hwnd, BOOL(WINAPI* get)(HWND, LPRECT)) {
  RECT rect = {-1, -1, -1, -1};
  EXPECT_TRUE(get(hwnd, &rect));
  return rect;
}

static int Width(const RECT& r) { return r.right - r.left; }
static int Height(const RECT& r) { return r.bottom - r.top; }

// The two passes of the viewer's client sizing: an estimate for a fixed style, then the
// difference measured on the window itself.
static void SizeClient(HWND hwnd, int width, int height, int passes) {
  RECT rect = {0, 0, width, height};
  AdjustWindowRect(&rect, FIXED_STYLE, TRUE);
  SetWindowPos(hwnd, nullptr, 0, 0, Width(rect), Height(rect), SWP_NOMOVE | SWP_NOZORDER);
  if (passes == 1) return;
  RECT client = Rect(hwnd, GetClientRect);
  RECT window = Rect(hwnd, GetWindowRect);
  SetWindowPos(hwnd, nullptr, 0, 0, Width(window) - client.right + width,
               Height(window) - client.bottom + height, SWP_NOMOVE | SWP_NOZORDER);
}

TEST(WmFrame, AdjustWindowRectFollowsTheStyle) {
  struct Case {
    DWORD style;
    BOOL menu;
    RECT expected;  // for the client rectangle (10, 20)-(110, 220)
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, TRUE, {2, -31, 118, 228}},  // 8 border, 23 caption, 20 menu
      {WS_OVERLAPPEDWINDOW, FALSE, {2, -11, 118, 228}},
      {FIXED_STYLE, TRUE, {7, -26, 113, 223}},  // 3 border: no sizing frame
      {WS_POPUP, FALSE, {10, 20, 110, 220}},
  };
  for (const Case& c : cases) {
    RECT rect = {10, 20, 110, 220};
    ASSERT_TRUE(AdjustWindowRect(&rect, c.style, c.menu));
    EXPECT_EQ(rect.left, c.expected.left) << c.style;
    EXPECT_EQ(rect.top, c.expected.top) << c.style;
    EXPECT_EQ(rect.right, c.expected.right) << c.style;
    EXPECT_EQ(rect.bottom, c.expected.bottom) << c.style;
  }
}

TEST_F(WmTest, WindowAndClientRectanglesAgreeWithAdjustWindowRect) {
  Register(CS_HREDRAW | CS_VREDRAW, nullptr, WM_TEST_MENU);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 640, 480);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  // Wide enough for the menu bar's one line: the outer size is exactly the adjusted one.
  for (int clientWidth : {400, 1000}) {
    RECT wanted = {0, 0, clientWidth, 300};
    AdjustWindowRect(&wanted, WS_OVERLAPPEDWINDOW, TRUE);
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, Width(wanted), Height(wanted),
                             SWP_NOMOVE | SWP_NOZORDER));
    RECT window = Rect(hwnd, GetWindowRect);
    RECT client = Rect(hwnd, GetClientRect);
    EXPECT_EQ(window.left, 30);
    EXPECT_EQ(window.top, 40);
    EXPECT_EQ(Width(window), Width(wanted));
    EXPECT_EQ(Height(window), Height(wanted));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, clientWidth);
    EXPECT_EQ(client.bottom, 300);
  }
}

TEST_F(WmTest, SetWindowPosFlags) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 300, 200);
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 5, 6, 999, 999, SWP_NOSIZE | SWP_NOZORDER));
  RECT window = Rect(hwnd, GetWindowRect);
  EXPECT_EQ(window.left, 5);
  EXPECT_EQ(window.top, 6);
  EXPECT_EQ(Width(window), 300);
  EXPECT_EQ(Height(window), 200);
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 70, 80, 500, 400, SWP_NOMOVE | SWP_NOZORDER));
  window = Rect(hwnd, GetWindowRect);
  EXPECT_EQ(window.left, 5);
  EXPECT_EQ(window.top, 6);
  EXPECT_EQ(Width(window), 500);
  EXPECT_EQ(Height(window), 400);
  // No menu: client = outer - 2 x 8 across, - 2 x 8 - 23 down; and never negative.
  RECT client = Rect(hwnd, GetClientRect);
  EXPECT_EQ(client.right, 484);
  EXPECT_EQ(client.bottom, 361);
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER));
  client = Rect(hwnd, GetClientRect);
  EXPECT_EQ(client.right, 0);
  EXPECT_EQ(client.bottom, 0);
}

// The test menu's bar needs 128 + 51 + 107 + 65 = 351 px: a client 300 wide wraps it onto two
// lines, which AdjustWindowRect (one line) does not know.
TEST_F(WmTest, TwoPassSizingIsExactWithAWrappedMenuBar) {
  Register(CS_HREDRAW | CS_VREDRAW, nullptr, WM_TEST_MENU);
  struct Case {
    int width, height;
  } cases[] = {{300, 200}, {640, 480}, {200, 100}};
  for (const Case& c : cases) {
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 640, 480);
    ASSERT_NE(hwnd, nullptr);
    SizeClient(hwnd, c.width, c.height, 1);
    RECT client = Rect(hwnd, GetClientRect);
    EXPECT_FALSE(client.right == c.width && client.bottom == c.height) << c.width;
    SizeClient(hwnd, c.width, c.height, 2);
    client = Rect(hwnd, GetClientRect);
    EXPECT_EQ(client.right, c.width);
    EXPECT_EQ(client.bottom, c.height);
    RECT window = Rect(hwnd, GetWindowRect);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    DestroyWindow(hwnd);
  }
}

TEST_F(WmTest, WrappedMenuBarTakesClientHeight) {
  Register(0, nullptr, WM_TEST_MENU);
  // Outer width 367: bar 351 fits one line; 366 wraps the last item.
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 367, 300);
  EXPECT_EQ(Rect(hwnd, GetClientRect).bottom, 300 - 16 - 23 - 20);
  SetWindowPos(hwnd, nullptr, 0, 0, 366, 300, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Rect(hwnd, GetClientRect).bottom, 300 - 16 - 23 - 40);
}

TEST_F(WmTest, ClientSurfaceFollowsTheClientArea) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 116, 89);  // client 100 x 50
  EXPECT_NE(HeadlessClientPixel(hwnd, 99, 49), 0xFFFFFFFFu);
  EXPECT_EQ(HeadlessClientPixel(hwnd, 100, 0), 0xFFFFFFFFu);
  HeadlessResizeWindow(hwnd, 216, 189);
  EXPECT_NE(HeadlessClientPixel(hwnd, 199, 149), 0xFFFFFFFFu);
  EXPECT_EQ(HeadlessClientPixel(hwnd, 200, 149), 0xFFFFFFFFu);
}

// Nothing limits a window to the screen, but a client side is at most 32767 pixels.
TEST_F(WmTest, HugeSizesAreBounded) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 300, 200);
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 2500, 1800, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(Rect(hwnd, GetClientRect).right, 2484);
  SetWindowPos(hwnd, nullptr, 0, 0, 100000, 20, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Rect(hwnd, GetClientRect).right, 32767);
}
