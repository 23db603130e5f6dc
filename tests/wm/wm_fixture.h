// A window class that records every message it gets, for the window manager's tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/testing/headless.h"
#include "platform/win32.h"

struct LoggedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The test's own handling, asked first for every message: return 1 with *result set to answer
// the message, 0 to pass it to DefWindowProcA.
typedef std::function<int(HWND, UINT, WPARAM, LPARAM, LRESULT*)> WmTestHook;

// The menu of fixtures/wm_test.rc and its commands.
#define WM_TEST_MENU "TestMenu"
enum { TEST_OPEN = 11, TEST_QUIT = 12, TEST_SAVE = 30, TEST_BAR = 40 };

class WmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers the class "WmTest" (after a reset) with this style, brush and menu name.
  void Register(UINT classStyle, HBRUSH brush, const char* menuName);
  HWND Create(DWORD style, int width, int height);
  // The messages logged since the last call, ids only, leaving out those not in interesting
  // when it is not empty.
  std::vector<UINT> Take(const std::vector<UINT>& interesting = {});
};

extern std::vector<LoggedMessage> wmLog;
extern WmTestHook wmHook;
