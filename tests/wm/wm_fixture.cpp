// The recording window class of the window manager's tests.
#include "tests/wm/wm_fixture.h"

#include <algorithm>

// Keeps every message of the test windows in one global log and lets a test answer them through
// one global hook. Both are global because the window procedure is a plain function that can't see
// the test object.
std::vector<LoggedMessage> wmLog;
WmTestHook wmHook;

static LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before handling, so WM_CLOSE precedes the WM_DESTROY that its default handling sends.
  wmLog.push_back(LoggedMessage{hwnd, message, wParam, lParam});
  LRESULT result = 0;
  if (wmHook && wmHook(hwnd, message, wParam, lParam, &result)) return result;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void WmTest::SetUp() {
  HeadlessReset();
  wmLog.clear();
  wmHook = nullptr;
}

void WmTest::TearDown() {
  // A hook may hold references to locals of the finished test, so it goes before the reset.
  wmHook = nullptr;
  HeadlessReset();
  wmLog.clear();
}

void WmTest::Register(UINT classStyle, HBRUSH brush, const char* menuName) {
  WNDCLASSA wc = {};
  wc.style = classStyle;
  wc.lpfnWndProc = RecordingProc;
  wc.hbrBackground = brush;
  wc.lpszMenuName = menuName;
  wc.lpszClassName = "WmTest";
  ASSERT_NE(RegisterClassA(&wc), 0);
}

HWND WmTest::Create(DWORD style, int width, int height) {
  return CreateWindowExA(0, "WmTest", "Test window", style, 0, 0, width, height, nullptr, nullptr,
                         nullptr, nullptr);
}

std::vector<UINT> WmTest::Take(const std::vector<UINT>& interesting) {
  std::vector<UINT> ids;
  for (const LoggedMessage& logged : wmLog) {
    if (interesting.empty() ||
        std::find(interesting.begin(), interesting.end(), logged.message) != interesting.end()) {
      ids.push_back(logged.message);
    }
  }
  // Messages left out by the filter are discarded too.
  wmLog.clear();
  return ids;
}
