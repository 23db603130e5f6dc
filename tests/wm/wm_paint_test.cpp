// Painting: the erase with the class brush, the update region that BeginPaint hands over and
// clears, and what a change of size repaints.
#include "tests/wm/wm_fixture.h"

static const uint32_t WHITE = 0x00FFFFFF;
static const uint32_t BLACK = 0x00000000;

static HBRUSH StockBrush(int index) { return static_cast<HBRUSH>(GetStockObject(index)); }

// Records the update rectangle of every WM_PAINT, painting through BeginPaint/EndPaint.
static std::vector<RECT> paintedRects;
static int RecordPaint(HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message != WM_PAINT) return 0;
  PAINTSTRUCT paint;
  EXPECT_NE(BeginPaint(hwnd, &paint), nullptr);
  paintedRects.push_back(paint.rcPaint);
  EndPaint(hwnd, &paint);
  *result = 0;
  return 1;
}

static bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(WmTest, EraseFillsTheClientAreaWithTheClassBrush) {
  Register(0, StockBrush(WHITE_BRUSH), nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 108, 77);  // client 100 x 50
  EXPECT_EQ(HeadlessClientPixel(hwnd, 0, 0), BLACK);
  ShowWindow(hwnd, SW_SHOW);
  HeadlessPump();
  EXPECT_EQ(HeadlessClientPixel(hwnd, 0, 0), WHITE);
  EXPECT_EQ(HeadlessClientPixel(hwnd, 99, 49), WHITE);
  // DefWindowProcA's erase says it erased (1); without a brush it does not (0).
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(DefWindowProcA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  ReleaseDC(hwnd, dc);
}

TEST_F(WmTest, WithoutABrushBeginPaintLeavesTheEraseToTheProcedure) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 108, 77);
  ShowWindow(hwnd, SW_SHOW);
  PAINTSTRUCT paint;
  ASSERT_NE(BeginPaint(hwnd, &paint), nullptr);
  EXPECT_TRUE(paint.fErase);
  EXPECT_TRUE(SameRect(paint.rcPaint, RECT{0, 0, 100, 50}));
  EndPaint(hwnd, &paint);
  // Validated: nothing more to paint.
  Take();
  HeadlessPump();
  EXPECT_TRUE(Take().empty());
}

TEST_F(WmTest, InvalidateRectGathersAndUpdateWindowPaintsAtOnce) {
  Register(0, StockBrush(BLACK_BRUSH), nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 208, 227);  // client 200 x 200
  ShowWindow(hwnd, SW_SHOW);
  HeadlessPump();
  paintedRects.clear();
  wmHook = RecordPaint;
  UpdateWindow(hwnd);
  EXPECT_TRUE(paintedRects.empty());
  RECT a = {10, 10, 20, 20};
  RECT b = {50, 5, 60, 300};  // clipped to the client area
  InvalidateRect(hwnd, &a, FALSE);
  InvalidateRect(hwnd, &b, FALSE);
  UpdateWindow(hwnd);
  ASSERT_EQ(paintedRects.size(), 1u);
  EXPECT_TRUE(SameRect(paintedRects[0], RECT{10, 5, 60, 200}));
}

TEST_F(WmTest, ResizeRepaintsAsTheClassAsks) {
  struct Case {
    UINT classStyle;
    RECT firstRepaint;  // after growing from client 100 x 50 to 200 x 150
  } cases[] = {
      {CS_HREDRAW | CS_VREDRAW, {0, 0, 200, 150}},
      // Without the redraw styles the new strips, right and bottom: their bounding rectangle.
      {0, {0, 0, 200, 150}},
  };
  for (const Case& c : cases) {
    Register(c.classStyle, StockBrush(WHITE_BRUSH), nullptr);
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 108, 77);
    ShowWindow(hwnd, SW_SHOW);
    HeadlessPump();
    Take();
    paintedRects.clear();
    wmHook = RecordPaint;
    HeadlessResizeWindow(hwnd, 208, 177);
    EXPECT_EQ(Take(), std::vector<UINT>{WM_SIZE});
    HeadlessPump();
    ASSERT_EQ(paintedRects.size(), 1u);
    EXPECT_TRUE(SameRect(paintedRects[0], c.firstRepaint)) << c.classStyle;
    // New pixels are erased with the class brush.
    EXPECT_EQ(HeadlessClientPixel(hwnd, 199, 149), WHITE);
    // Shrinking: the redraw classes repaint everything, others nothing.
    paintedRects.clear();
    HeadlessResizeWindow(hwnd, 158, 127);
    HeadlessPump();
    if (c.classStyle) {
      ASSERT_EQ(paintedRects.size(), 1u);
      EXPECT_TRUE(SameRect(paintedRects[0], RECT{0, 0, 150, 100}));
    } else {
      EXPECT_TRUE(paintedRects.empty());
    }
    wmHook = nullptr;
    HeadlessReset();
  }
}

TEST_F(WmTest, WidthOnlyChangeOfAVRedrawClassRepaintsTheNewStrip) {
  Register(CS_VREDRAW, StockBrush(WHITE_BRUSH), nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 108, 77);
  ShowWindow(hwnd, SW_SHOW);
  HeadlessPump();
  paintedRects.clear();
  wmHook = RecordPaint;
  HeadlessResizeWindow(hwnd, 128, 77);
  HeadlessPump();
  ASSERT_EQ(paintedRects.size(), 1u);
  EXPECT_TRUE(SameRect(paintedRects[0], RECT{100, 0, 120, 50}));
}

TEST_F(WmTest, HiddenWindowsAreNotPainted) {
  Register(0, StockBrush(WHITE_BRUSH), nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 108, 77);
  InvalidateRect(hwnd, nullptr, TRUE);
  Take();
  HeadlessPump();
  UpdateWindow(hwnd);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(HeadlessClientPixel(hwnd, 0, 0), BLACK);
}
