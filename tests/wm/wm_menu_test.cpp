// Menus from the resources (fixtures/wm_test.rc through the layer's resource compiler): the
// items a host walks, check marks by command and by position, icons and the stock cursor.
#include "tests/wm/wm_fixture.h"

#include <string>

#include "platform/host/host.h"

// Loads a test menu and icon through the window layer and compares what comes back with values
// written out here. ExpectItems first checks the length ItemCount finds, then each entry, and for
// a popup only how many items it holds, so a popup's own items need a second call on its
// GetSubMenu handle. The check mark tests change state through CheckMenuItem and read it back
// through the window with HeadlessMenuItemChecked. Each test registers its class before it creates
// a window.
struct ExpectedItem {
  const char* text;
  UINT id;
  int separator;
  int checked;
  int popupItems;  // -1: not a popup
};

// The items of menu as a host walks them: by position until there is none.
static int ItemCount(HMENU menu) {
  // The count doubles as the next position to ask for. Separators take a position too, so the File
  // popup counts 3.
  WmMenuEntry entry;
  int count = 0;
  while (WmMenuGetItem(menu, count, &entry)) count++;
  return count;
}

static void ExpectItems(HMENU menu, const std::vector<ExpectedItem>& expected) {
  // A wrong count leaves only this helper, not the calling test, and keeps the loop from indexing
  // past either list.
  ASSERT_EQ(ItemCount(menu), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); i++) {
    WmMenuEntry entry;
    ASSERT_TRUE(WmMenuGetItem(menu, static_cast<int>(i), &entry));
    EXPECT_STREQ(entry.text, expected[i].text) << i;
    EXPECT_EQ(entry.id, expected[i].id) << i;
    EXPECT_EQ(entry.separator, expected[i].separator) << i;
    EXPECT_EQ(entry.checked, expected[i].checked) << i;
    // An empty popup gives 0 and a plain command -1, so the two cannot be confused.
    EXPECT_EQ(entry.popup != nullptr ? ItemCount(entry.popup) : -1, expected[i].popupItems) << i;
  }
}

TEST_F(WmTest, ClassMenuComesFromTheResource) {
  Register(0, nullptr, WM_TEST_MENU);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 640, 480);
  HMENU bar = GetMenu(hwnd);
  ASSERT_NE(bar, nullptr);
  ExpectItems(bar, {{"ファイル(&F)", 0, 0, 0, 3},
                    {"Empty", 0, 0, 0, 0},
                    {"セーブ(&S)", TEST_SAVE, 0, 0, -1},
                    {"Bar(&B)", TEST_BAR, 0, 0, -1}});
  ExpectItems(GetSubMenu(bar, 0), {{"開く(&O)", TEST_OPEN, 0, 0, -1},
                                   {"", 0, 1, 0, -1},
                                   {"Quit \"now\"\tAlt+F4", TEST_QUIT, 0, 1, -1}});
  // Position 2 exists but is a plain command; 4 is one past the last of the four items.
  EXPECT_EQ(GetSubMenu(bar, 2), nullptr);
  EXPECT_EQ(GetSubMenu(bar, 4), nullptr);
  EXPECT_EQ(GetSubMenu(bar, -1), nullptr);
}

TEST_F(WmTest, EachWindowHasItsOwnMenu) {
  Register(0, nullptr, WM_TEST_MENU);
  HWND first = Create(WS_OVERLAPPEDWINDOW, 640, 480);
  HWND second = Create(WS_OVERLAPPEDWINDOW, 640, 480);
  // Both windows share one class, so a menu shared through it would show this mark in the second
  // window too.
  CheckMenuItem(GetMenu(first), TEST_SAVE, MF_BYCOMMAND | MF_CHECKED);
  EXPECT_EQ(HeadlessMenuItemChecked(first, TEST_SAVE), 1);
  EXPECT_EQ(HeadlessMenuItemChecked(second, TEST_SAVE), 0);
}

TEST_F(WmTest, CheckMenuItemReturnsThePreviousState) {
  Register(0, nullptr, WM_TEST_MENU);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 640, 480);
  HMENU bar = GetMenu(hwnd);
  HMENU file = GetSubMenu(bar, 0);
  // All bits set, which differs from both MF_UNCHECKED and MF_CHECKED.
  const DWORD missing = static_cast<DWORD>(-1);
  // The steps share one window and build on each other, so their order matters: Quit starts
  // checked, the fourth step clears it, and the later step by position therefore gets MF_UNCHECKED
  // back.
  struct Step {
    HMENU menu;
    UINT item;
    UINT flags;
    DWORD result;
    UINT command;  // whose state is then
    int checked;
  } steps[] = {
      {file, TEST_OPEN, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, TEST_OPEN, 1},
      {file, TEST_OPEN, MF_BYCOMMAND | MF_CHECKED, MF_CHECKED, TEST_OPEN, 1},
      {file, TEST_OPEN, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, TEST_OPEN, 0},
      // By command the search goes down into the popups.
      {bar, TEST_QUIT, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, TEST_QUIT, 0},
      {bar, TEST_BAR, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, TEST_BAR, 1},
      // By position: the third item of File is Quit.
      {file, 2, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED, TEST_QUIT, 1},
      {file, 3, MF_BYPOSITION | MF_CHECKED, missing, TEST_QUIT, 1},
      {file, 99, MF_BYCOMMAND | MF_CHECKED, missing, TEST_QUIT, 1},
      {nullptr, TEST_OPEN, MF_BYCOMMAND | MF_CHECKED, missing, TEST_OPEN, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(CheckMenuItem(s.menu, s.item, s.flags), s.result) << s.item;
    EXPECT_EQ(HeadlessMenuItemChecked(hwnd, s.command), s.checked) << s.item;
  }
  // An unknown command gives -1, not the 0 of an unchecked item.
  EXPECT_EQ(HeadlessMenuItemChecked(hwnd, 99), -1);
}

TEST_F(WmTest, IconsComeFromTheResourcesAndTheArrowIsStock) {
  HICON icon = LoadIconA(WmModuleInstance(), "testicon");  // names compare without case
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconA(WmModuleInstance(), "TestIcon"), icon);
  EXPECT_EQ(LoadIconA(WmModuleInstance(), "NoIcon"), nullptr);
  EXPECT_EQ(LoadIconA(nullptr, "TestIcon"), nullptr);
  int width = 0, height = 0;
  const uint32_t* pixels = nullptr;
  // Asserted, as the pixels are read through the pointer below.
  ASSERT_TRUE(WmIconImage(icon, &width, &height, &pixels));
  ASSERT_EQ(width, 32);
  ASSERT_EQ(height, 32);
  // The fixture: red, with a blue band at the top left and a green one at the bottom right.
  EXPECT_EQ(pixels[0], 0xFF0000FFu);
  // The index is row * 32 + column and the value 0xAARRGGBB: row 7, column 15 is still blue, while
  // row 8 is already red at column 0.
  EXPECT_EQ(pixels[7 * 32 + 15], 0xFF0000FFu);
  EXPECT_EQ(pixels[8 * 32 + 0], 0xFFFF0000u);
  EXPECT_EQ(pixels[31 * 32 + 31], 0xFF00FF00u);
  EXPECT_EQ(pixels[24 * 32 + 15], 0xFFFF0000u);

  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  EXPECT_NE(arrow, nullptr);
  // A stock cursor is a valid handle but has no icon image to give.
  EXPECT_FALSE(WmIconImage(arrow, &width, &height, &pixels));

  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hIcon = icon;
  wc.lpszClassName = "WithIcon";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, "WithIcon", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
  // The window was given no icon itself; it gets the one of its class.
  EXPECT_EQ(WmWindowIcon(hwnd), icon);
}

TEST_F(WmTest, AClassMenuWithoutAResourceLeavesTheWindowWithoutAMenu) {
  Register(0, nullptr, "NoSuchMenu");
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 640, 480);
  // A menu name that is not found does not make creation fail.
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(GetMenu(hwnd), nullptr);
  EXPECT_EQ(HeadlessMenuCommand(hwnd, TEST_OPEN), 0);
}
