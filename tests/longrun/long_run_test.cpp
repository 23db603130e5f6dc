// A long run of the viewer on the headless host: 10,000 queued files, a third of them bad, shown
// one after another by clicks and keys, with drops, saves and option changes mixed in. Nothing may
// crash, and the heap blocks and GDI objects alive come back to what they were at the start.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "platform/testing/headless.h"
#include "platform/testing/headless_messages.h"
#include "tests/faults/alloc_faults.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/message_capture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"
#include "ui/main_window.h"
#include "ui/paint.h"
#include "ui/save_commands.h"
#include "viewer/file_queue.h"
#include "viewer/shown_history.h"

namespace {

const int QUEUED_FILES = 10000;
const int DROP_SIZE = 50;

class LongRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    QueueClear();
    memset(&currentImage, 0, sizeof currentImage);
    openPath[0] = '\0';
    savePath[0] = '\0';
    // Pictures of every kind the fixtures make, and the bad-file suite.
    for (const BmpCase& kind : BMP_KINDS) {
      good.push_back(folder.Write(std::string(kind.name) + ".egn",
                                  PackedEgn(BuildBmp(kind.layout).bytes, 3, 0)));
    }
    for (const std::string& name : FolderNames(BAD_FILES_DIR)) {
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".egn") == 0) {
        bad.push_back(
            folder.Write("bad_" + name, ReadFileBytes(std::string(BAD_FILES_DIR) + "/" + name)));
      }
    }
  }
  void TearDown() override {
    HeadlessReset();
    QueueClear();
  }

  void Pump() {
    HeadlessPump();
    HeadlessTakeMessages();
    HeadlessTakeDialogCalls();
  }

  // One user action chosen by step: clicks and keys step through the queue, now and then a save,
  // a quick save or an option change.
  void Act(int step) {
    int steps = 1;
    switch (step % 11) {
      case 3:
        HeadlessKey(hwnd, VK_SPACE, 1);
        break;
      case 5:
        HeadlessKey(hwnd, VK_RETURN, 1);
        break;
      case 7:
        HeadlessKey(hwnd, 'E', 1);
        steps = 0;
        break;
      case 9:
        steps = 0;
        HeadlessQueueDialogAnswer(step % 2 ? folder.Path("saved.bmp").c_str() : nullptr);
        HeadlessMenuCommand(hwnd, IDM_SAVE);
        break;
      case 10:
        steps = 0;
        HeadlessMenuCommand(
            hwnd, static_cast<UINT>(step % 3 == 0 ? IDM_SYNC : IDM_FIT_SHRINK + step % 3));
        break;
      default:
        clickTime += 10000;
        HeadlessMouseButton(hwnd, step % 2, clickTime);
    }
    Pump();
    if (steps) CountRefusal();
  }

  // After each step through the queue: a refused file leaves its error title.
  void CountRefusal() {
    char title[64];
    GetWindowTextA(hwnd, title, sizeof title);
    if (strncmp(title, "Error|", 6) == 0) refused++;
  }

  // Shows one and the same picture with the options and the window size of the start, so that the
  // state compared is the same at both ends.
  void ShowReferencePicture() {
    if (syncWindowSize) HeadlessMenuCommand(hwnd, IDM_SYNC);
    HeadlessMenuCommand(hwnd, IDM_FIT_SHRINK);
    Pump();
    SetClientSize(hwnd, 640, 480);
    HeadlessDropFiles(hwnd, {good[0]});
    Pump();
    while (fileQueue.count > 0) Act(0);
  }

  ScratchFolder folder;
  std::vector<std::string> good, bad;
  HWND hwnd = nullptr;
  uint32_t clickTime = 0;
  int refused = 0;
};

TEST_F(LongRunTest, TenThousandFilesLeaveNoHeapBlockAndNoGdiObjectBehind) {
  int gdiBeforeWindow = LiveGdiObjectCount();
  AllocResetCounts();
  hwnd = CreateMainWindow(nullptr, nullptr, SW_SHOWNORMAL);
  ASSERT_NE(hwnd, nullptr);
  Pump();
  ShowReferencePicture();
  // The history of pictures shown keeps one block a path, up to its limit: every other block
  // must come back.
  long liveAtStart = AllocLive() - shownHistory.count;
  int gdiAtStart = LiveGdiObjectCount();

  int queued = 0;
  int step = 0;
  while (queued < QUEUED_FILES) {
    std::vector<std::string> drop;
    for (int i = 0; i < DROP_SIZE; i++, queued++) {
      // Every third file is a bad one.
      drop.push_back(queued % 3 == 2 ? bad[static_cast<size_t>(queued) % bad.size()]
                                     : good[static_cast<size_t>(queued) % good.size()]);
    }
    HeadlessDropFiles(hwnd, drop);
    Pump();
    CountRefusal();
    while (fileQueue.count > 0) Act(step++);
  }
  EXPECT_EQ(refused, QUEUED_FILES / 3);
  ShowReferencePicture();
  EXPECT_EQ(shownHistory.count, HISTORY_LIMIT);
  EXPECT_EQ(AllocLive() - shownHistory.count, liveAtStart);
  EXPECT_EQ(LiveGdiObjectCount(), gdiAtStart);

  HeadlessCloseWindow(hwnd);
  EXPECT_EQ(RunMessageLoop(), 0);
  HeadlessReset();
  EXPECT_EQ(fileQueue.count, 0);
  EXPECT_EQ(LiveGdiObjectCount(), gdiBeforeWindow);
  EXPECT_EQ(AllocLive(), 0);
}

}  // namespace
