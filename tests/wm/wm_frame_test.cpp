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
      {WS_OVERLAPPEDWINDOW, TRUE, {6, -22, 114, 224}},  // 4 border, 19 caption, 19 menu
      {WS_OVERLAPPEDWINDOW, FALSE, {6, -3, 114, 224}},
      {FIXED_STYLE, TRUE, {7, -21, 113, 223}},  // 3 border: no sizing frame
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
  // No menu: client = outer - 2 x 4 across, - 2 x 4 - 19 down; and never negative.
  RECT client = Rect(hwnd, GetClientRect);
  EXPECT_EQ(client.right, 492);
  EXPECT_EQ(client.bottom, 373);
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 6, 6, SWP_NOMOVE | SWP_NOZORDER));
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
  // Outer width 359: bar 351 fits one line; 358 wraps the last item.
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 359, 300);
  EXPECT_EQ(Rect(hwnd, GetClientRect).bottom, 300 - 8 - 19 - 19);
  SetWindowPos(hwnd, nullptr, 0, 0, 358, 300, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Rect(hwnd, GetClientRect).bottom, 300 - 8 - 19 - 38);
}

// The bar's items where the window lays them out, in screen coordinates: 128, 51, 107 and 65
// pixels wide by the layer's estimate, on one line at 640 pixels, the last two on a second line
// at 200; only the window's own bar has item rectangles.
TEST_F(WmTest, MenuItemRectsFollowTheBarLayout) {
  Register(0, nullptr, WM_TEST_MENU);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 648, 300);
  SetWindowPos(hwnd, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  HMENU bar = GetMenu(hwnd);
  EXPECT_EQ(GetMenuItemCount(bar), 4);
  struct Case {
    int barWidth;
    RECT items[4];
  } cases[] = {
      {640, {{14, 43, 142, 62}, {142, 43, 193, 62}, {193, 43, 300, 62}, {300, 43, 365, 62}}},
      {200, {{14, 43, 142, 62}, {142, 43, 193, 62}, {14, 62, 121, 81}, {121, 62, 186, 81}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.barWidth);
    SetWindowPos(hwnd, nullptr, 0, 0, c.barWidth + 8, 300, SWP_NOMOVE | SWP_NOZORDER);
    for (UINT item = 0; item < 4; item++) {
      RECT rect = {};
      ASSERT_TRUE(GetMenuItemRect(hwnd, bar, item, &rect)) << item;
      EXPECT_EQ(rect.left, c.items[item].left) << item;
      EXPECT_EQ(rect.top, c.items[item].top) << item;
      EXPECT_EQ(rect.right, c.items[item].right) << item;
      EXPECT_EQ(rect.bottom, c.items[item].bottom) << item;
    }
  }
  RECT rect;
  EXPECT_FALSE(GetMenuItemRect(hwnd, bar, 4, &rect));
  EXPECT_FALSE(GetMenuItemRect(hwnd, GetSubMenu(bar, 0), 0, &rect));
}

TEST_F(WmTest, ClientSurfaceFollowsTheClientArea) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 108, 77);  // client 100 x 50
  EXPECT_NE(HeadlessClientPixel(hwnd, 99, 49), 0xFFFFFFFFu);
  EXPECT_EQ(HeadlessClientPixel(hwnd, 100, 0), 0xFFFFFFFFu);
  HeadlessResizeWindow(hwnd, 208, 177);
  EXPECT_NE(HeadlessClientPixel(hwnd, 199, 149), 0xFFFFFFFFu);
  EXPECT_EQ(HeadlessClientPixel(hwnd, 200, 149), 0xFFFFFFFFu);
}

// An overlapped window, or one with a sizing frame, is at most the screen (1280 x 1024 on the
// headless host) and 6 pixels more on each side, as Windows' maximum tracking size; a popup
// without a sizing frame is not bounded by the screen, but a client side is at most 32767 pixels.
TEST_F(WmTest, SizesStopAtTheMaximumTrackingSize) {
  Register(0, nullptr, nullptr);
  const struct {
    DWORD style;
    int width, height, windowWidth, windowHeight;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, 2500, 1800, 1292, 1036},
      {WS_OVERLAPPEDWINDOW, 1292, 500, 1292, 500},
      {WS_OVERLAPPEDWINDOW, 700, 1037, 700, 1036},
      {WS_OVERLAPPED | WS_CAPTION, 2500, 1800, 1292, 1036},
      {WS_POPUP | WS_THICKFRAME, 2500, 1800, 1292, 1036},
      {WS_POPUP | WS_CAPTION, 2500, 1800, 2500, 1800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << std::hex << c.style << std::dec << " " << c.width << "x" << c.height);
    HWND hwnd = Create(c.style, 300, 200);
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER));
    RECT window = Rect(hwnd, GetWindowRect);
    EXPECT_EQ(Width(window), c.windowWidth);
    EXPECT_EQ(Height(window), c.windowHeight);
    DestroyWindow(hwnd);
    hwnd = Create(c.style, c.width, c.height);
    window = Rect(hwnd, GetWindowRect);
    EXPECT_EQ(Width(window), c.windowWidth) << "created";
    EXPECT_EQ(Height(window), c.windowHeight) << "created";
    DestroyWindow(hwnd);
  }
  HWND hwnd = Create(WS_POPUP, 300, 200);
  SetWindowPos(hwnd, nullptr, 0, 0, 100000, 20, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Rect(hwnd, GetClientRect).right, 32767);
}
