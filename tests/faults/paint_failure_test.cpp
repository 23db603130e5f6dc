// Painting a shrunk picture when StretchBlt runs out of memory: it falls back to COLORONCOLOR,
// then to a shrunk copy made once, and a picture none of them draws is reported once, never left
// black as if it were shown.
#include <set>
#include <string>

#include "platform/testing/headless.h"
#include "tests/faults/alloc_faults.h"
#include "tests/support/message_capture.h"
#include "tests/ui/viewer_fixture.h"
#include "ui/main_window.h"
#include "ui/paint.h"

namespace {

using PaintFailureTest = ViewerTest;

const uint32_t COLOUR = 0x336699;
const char NO_MEMORY[] = "Memory allocation Error Not Enough Memory";

// Every run of failing allocations in turn: each paint shows the picture (stretched, or from the
// shrunk copy, which a repaint then uses again rather than making another) or reports it once.
TEST_F(PaintFailureTest, EveryFailingStretchFallsBackOrIsReported) {
  fitMode = FIT_SHRINK;
  SetClientSize(hwnd, 400, 400);
  HeadlessPump();
  Drop({Egn("p.egn", {800, 600, 24, 0, 0, COLOUR})});
  ASSERT_TRUE(ShowsSolid(400, 300, COLOUR));
  AllocResetCounts();
  PaintImage(hwnd, &currentImage);
  long calls = AllocCalls();
  ASSERT_GT(calls, 0);
  int gdiBefore = LiveGdiObjectCount();
  std::set<std::string> outcomes;
  for (long count = 1; count <= calls; count++) {
    for (long nth = 1; nth + count - 1 <= calls; nth++) {
      SCOPED_TRACE("allocations " + std::to_string(nth) + " to " + std::to_string(nth + count - 1) +
                   " of " + std::to_string(calls) + " fail");
      RECT client = {0, 0, 400, 400};
      HDC dc = GetDC(hwnd);
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      ReleaseDC(hwnd, dc);
      CaptureMessagesBegin();
      AllocResetCounts();
      AllocFailRun(nth, count);
      PaintImage(hwnd, &currentImage);
      ASSERT_EQ(AllocFailed(), 1);
      std::vector<CapturedMessage> messages = CaptureMessagesTake();
      if (!messages.empty()) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, NO_MEMORY);
        outcomes.insert("reported");
      } else {
        EXPECT_TRUE(ShowsSolid(400, 300, COLOUR));
        int copied = LiveGdiObjectCount() > gdiBefore;
        outcomes.insert(copied ? "shrunk copy" : "stretched");
        if (copied) {
          AllocResetCounts();
          AllocFailRun(nth, count);
          PaintImage(hwnd, &currentImage);
          EXPECT_TRUE(ShowsSolid(400, 300, COLOUR));
          EXPECT_EQ(LiveGdiObjectCount(), gdiBefore + 2);
        }
      }
      PaintReleaseCopies();
      EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
    }
  }
  EXPECT_EQ(outcomes, (std::set<std::string>{"stretched", "shrunk copy", "reported"}));
  EXPECT_EQ(AllocLive(), 0);
}

}  // namespace
