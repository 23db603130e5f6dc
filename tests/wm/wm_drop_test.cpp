// Files dropped on a window: WM_DROPFILES only for windows that accept files, and the drop
// handle's queries.
#include <string.h>

#include <string>

#include "tests/wm/wm_fixture.h"

// Drops a fixed list of paths on a window and reads them back through the drop handle.
// HeadlessDropFiles queues the drop, HeadlessPump delivers it, and the handle is taken from wParam
// in wmLog. It answers DragQueryFileA until DragFinish releases it.
static const std::vector<std::string> DROPPED_PATHS = {"/tmp/a.EGN", "/tmp/フォルダ/b.EGN", "/c"};

TEST_F(WmTest, DropsReachOnlyWindowsThatAcceptFiles) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  // Clears the creation messages, so that the log afterwards holds nothing but the drop.
  Take();
  HeadlessDropFiles(hwnd, DROPPED_PATHS);
  HeadlessPump();
  EXPECT_TRUE(Take().empty());
  DragAcceptFiles(hwnd, TRUE);
  HeadlessDropFiles(hwnd, DROPPED_PATHS);
  HeadlessPump();
  ASSERT_EQ(wmLog.size(), 1u);
  EXPECT_EQ(wmLog[0].message, static_cast<UINT>(WM_DROPFILES));
  HDROP drop = reinterpret_cast<HDROP>(wmLog[0].wParam);
  // The index 0xFFFFFFFF asks for the number of files instead of a path.
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 3u);
  for (size_t i = 0; i < DROPPED_PATHS.size(); i++) {
    // A null buffer asks for the length in bytes, terminator not counted; the second path has
    // multi-byte characters, so its length exceeds its character count.
    EXPECT_EQ(DragQueryFileA(drop, static_cast<UINT>(i), nullptr, 0), DROPPED_PATHS[i].size());
    char path[1040];
    EXPECT_EQ(DragQueryFileA(drop, static_cast<UINT>(i), path, sizeof path),
              DROPPED_PATHS[i].size());
    EXPECT_EQ(std::string(path), DROPPED_PATHS[i]);
  }
  EXPECT_EQ(DragQueryFileA(drop, 3, nullptr, 0), 0u);
  DragFinish(drop);
  // A finished drop is no longer read.
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
}

TEST_F(WmTest, DragQueryFileCopiesWithinTheBuffer) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  DragAcceptFiles(hwnd, TRUE);
  Take();
  HeadlessDropFiles(hwnd, DROPPED_PATHS);
  HeadlessPump();
  ASSERT_EQ(wmLog.size(), 1u);
  HDROP drop = reinterpret_cast<HDROP>(wmLog[0].wParam);
  // The first path is 10 bytes long: 11 holds it with its terminator, 10 cuts it to 9, 1 leaves
  // room for the terminator alone, and 0 copies nothing.
  struct Case {
    UINT size;
    UINT copied;
  } cases[] = {{11, 10}, {10, 9}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    // One byte more than the call is told about, to show whether it writes too far.
    char* buffer = static_cast<char*>(malloc(c.size + 1));
    memset(buffer, 'Z', c.size + 1);
    EXPECT_EQ(DragQueryFileA(drop, 0, buffer, c.size), c.copied) << c.size;
    if (c.size > 0) {
      EXPECT_EQ(std::string(buffer), DROPPED_PATHS[0].substr(0, c.copied)) << c.size;
    }
    EXPECT_EQ(buffer[c.size], 'Z') << c.size;  // never past the buffer
    free(buffer);
  }
  DragFinish(drop);
}

// A drop that is never delivered (its window went away) is freed with the message.
TEST_F(WmTest, UndeliveredDropsAreFreed) {
  Register(0, nullptr, nullptr);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 200, 200);
  DragAcceptFiles(hwnd, TRUE);
  HeadlessDropFiles(hwnd, DROPPED_PATHS);
  // Destroyed while the drop is still queued, so no window procedure ever gets the handle to pass
  // to DragFinish.
  DestroyWindow(hwnd);
  HeadlessPump();
  EXPECT_EQ(Take(), (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}
