// Allocation failures: every allocation that loading, saving and queueing make fails in turn. Each
// failure is reported with its message (or, for a palette, survived without one), the result says
// so, and everything else that was allocated is freed: no block and no GDI object outlives it.
#include <gtest/gtest.h>

#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "egn/egn_load.h"
#include "surface/bmp_writer.h"
#include "tests/faults/alloc_faults.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/message_capture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"
#include "viewer/file_queue.h"

namespace {

const char NO_MEMORY[] = "Memory allocation Error Not Enough Memory";
const char NO_DC[] = "内部エラーです（CreateCompatibleDC in ZBmake2）";
// A DIB section that cannot be made: the picture is too large for the memory there is.
const char NO_DIB[] = "The picture is too large to be held (in ZBmake2)";
// Not messages: failures the load survives. Without its palette a picture is still shown; without
// the window's DC the memory DC is made compatible with the screen, as CreateCompatibleDC(NULL) is.
const char NO_PALETTE[] = "(loaded without a palette)";
const char LOADED[] = "(loaded)";

struct LoadCase {
  const char* name;
  BmpLayout layout;
  std::set<std::string> outcomes;  // what the failures of all its allocations must come to
};

const LoadCase LOAD_CASES[] = {
    {"bits8", {40, 5, 3, 8, 0, {}}, {NO_MEMORY, NO_DC, NO_DIB, NO_PALETTE, LOADED}},
    {"bits4_topdown", {40, 9, -2, 4, 0, {}}, {NO_MEMORY, NO_DC, NO_DIB, NO_PALETTE, LOADED}},
    {"bits24", {40, 3, 4, 24, 0, {}}, {NO_MEMORY, NO_DC, NO_DIB, LOADED}},
    {"bits16_565", {40, 5, 2, 16, 3, {0xF800, 0x07E0, 0x001F}}, {NO_MEMORY, NO_DC, NO_DIB, LOADED}},
};

class LoadAllocationTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadAllocationTest, EachAllocationFailingInTurnIsReportedAndFreesTheRest) {
  ScratchFolder folder;
  std::string path = folder.Write("pic.egn", PackedEgn(BuildBmp(GetParam().layout).bytes, 0, 0));
  ZBimage image;
  memset(&image, 0, sizeof image);
  int gdiBefore = LiveGdiObjectCount();
  CaptureMessagesBegin();
  AllocResetCounts();
  ASSERT_EQ(EGNload(nullptr, &image, path.c_str(), 1), 1);
  long calls = AllocCalls();
  ZBfree(nullptr, &image);
  EXPECT_EQ(AllocLive(), 0);
  // The loader's two buffers, the DC, the DIB section and its memory at the least.
  ASSERT_GE(calls, 5);

  std::set<std::string> outcomes;
  for (long nth = 1; nth <= calls; nth++) {
    SCOPED_TRACE("allocation " + std::to_string(nth) + " of " + std::to_string(calls));
    memset(&image, 0, sizeof image);
    CaptureMessagesBegin();
    AllocResetCounts();
    AllocFailAt(nth);
    int loaded = EGNload(nullptr, &image, path.c_str(), 1);
    ASSERT_EQ(AllocFailed(), 1);
    std::vector<CapturedMessage> messages = CaptureMessagesTake();
    if (loaded) {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(image.bitCount, GetParam().layout.bitCount);
      EXPECT_NE(image.dibSection, nullptr);
      int paletted = image.bitCount == 4 || image.bitCount == 8;
      outcomes.insert(paletted && image.palette == nullptr ? NO_PALETTE : LOADED);
    } else {
      ASSERT_EQ(messages.size(), 1u);
      outcomes.insert(messages[0].text);
      EXPECT_EQ(messages[0].caption, messages[0].text == NO_MEMORY ? "Morvane Load" : "Error!");
      EXPECT_EQ(image.bitCount, 0);
      EXPECT_EQ(image.memDC, nullptr);
      EXPECT_EQ(image.dibSection, nullptr);
    }
    ZBfree(nullptr, &image);
    EXPECT_EQ(AllocLive(), 0);
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
  }
  EXPECT_EQ(outcomes, GetParam().outcomes);
}

INSTANTIATE_TEST_SUITE_P(Pictures, LoadAllocationTest, ::testing::ValuesIn(LOAD_CASES),
                         CaseName<LoadCase>);

TEST(SaveAllocation, RowBufferFailureLeavesTheTargetAsItWasAndNoFile) {
  ScratchFolder folder;
  std::string source =
      folder.Write("pic.egn", PackedEgn(BuildBmp({40, 5, 2, 16, 0, {}}).bytes, 0, 0));
  ZBimage image;
  memset(&image, 0, sizeof image);
  ASSERT_EQ(EGNload(nullptr, &image, source.c_str(), 1), 1);
  const std::vector<unsigned char> old = {'o', 'l', 'd'};
  std::string target = folder.Write("out.bmp", old);
  std::vector<std::string> namesBefore = folder.Names();

  CaptureMessagesBegin();
  AllocResetCounts();
  AllocFailAt(1);
  EXPECT_EQ(ZBsave(nullptr, target.c_str(), &image), 0);
  EXPECT_EQ(AllocFailed(), 1);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, NO_MEMORY);
  EXPECT_EQ(ReadFileBytes(target), old);
  EXPECT_EQ(folder.Names(), namesBefore);
  EXPECT_EQ(AllocLive(), 0);
  ZBfree(nullptr, &image);
}

TEST(QueueAllocation, PushFailureIsReportedAndLeavesTheQueueAsItWas) {
  QueueClear();
  ASSERT_EQ(QueuePush(nullptr, "first.egn"), 1);
  CaptureMessagesBegin();
  AllocResetCounts();
  AllocFailAt(1);
  EXPECT_EQ(QueuePush(nullptr, "second.egn"), 0);
  EXPECT_EQ(AllocFailed(), 1);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, NO_MEMORY);
  EXPECT_EQ(fileQueue.count, 1);
  ASSERT_NE(fileQueue.head, nullptr);
  EXPECT_STREQ(fileQueue.head->path, "first.egn");
  QueueClear();
  EXPECT_EQ(AllocLive(), -1);  // the first entry, allocated before the count began, is freed
}

}  // namespace
