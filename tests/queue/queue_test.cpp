// The file queue with a stand-in loader that reports several images per file: stepping within a
// file, skipping the rest of it, an interrupted file starting again, failures, and the titles.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/testing/headless.h"
#include "tests/faults/alloc_faults.h"
#include "tests/support/message_capture.h"
#include "viewer/file_queue.h"

namespace {

struct LoadCall {
  std::string path;
  int number;
};
std::vector<LoadCall> loadCalls;

// The files by the last part of their path: how many images each holds and which image, if
// any, fails to load. A name not listed holds one image that loads.
struct StandInFile {
  const char* name;
  int images;
  int failingImage;
};
const StandInFile STAND_IN_FILES[] = {
    {"three", 3, 0},
    {"broken", 1, 1},
    {"breaks-at-two", 3, 2},
};

StandInFile StandInFileAt(const char* path) {
  const char* slash = strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  for (const StandInFile& file : STAND_IN_FILES) {
    if (strcmp(file.name, name) == 0) return file;
  }
  return {name, 1, 0};
}

}  // namespace

// Stands in for the EGN loader, which the linker then never takes from the system library.
int EGNload(HWND, ZBimage* image, const char* path, int number) {
  loadCalls.push_back({path, number});
  StandInFile file = StandInFileAt(path);
  if (number == file.failingImage) return 0;
  image->bitCount = 24;
  strncpy(image->sourcePath, path, sizeof image->sourcePath - 1);
  image->imageCount = file.images;
  image->imageNumber = number;
  return 1;
}

namespace {

LRESULT CALLBACK PlainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    QueueClear();
    memset(&image, 0, sizeof image);
    loadCalls.clear();
    CaptureMessagesBegin();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = PlainWndProc;
    windowClass.lpszClassName = "queue test";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    hwnd = CreateWindowExA(0, "queue test", "start", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
  }
  void TearDown() override {
    QueueClear();
    HeadlessReset();
  }

  // Pushes from a heap copy of exactly the path's size, so an overread is caught.
  int Push(const std::string& path) {
    char* copy = static_cast<char*>(malloc(path.size() + 1));
    memcpy(copy, path.c_str(), path.size() + 1);
    int result = QueuePush(hwnd, copy);
    free(copy);
    return result;
  }
  std::string Title() {
    char title[512];
    GetWindowTextA(hwnd, title, sizeof title);
    return title;
  }

  HWND hwnd = nullptr;
  ZBimage image;
};

TEST_F(QueueTest, AnEmptyQueueSetsNoDataWithEitherAdvance) {
  for (int advance : {0, 1}) {
    image.bitCount = 8;
    EXPECT_EQ(QueueShowNext(hwnd, &image, advance), 0);
    EXPECT_EQ(Title(), "No Data");
    EXPECT_EQ(image.bitCount, 8);
  }
  EXPECT_TRUE(loadCalls.empty());
}

TEST_F(QueueTest, AFileOfThreeImagesIsShownImageByImageThenLeaves) {
  Push("three");
  const char* titles[] = {"(1):[1/3]|three", "(1):[2/3]|three", "(1):[3/3]|three"};
  const int countsAfter[] = {1, 1, 0};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(QueueShowNext(hwnd, &image, 0), 1);
    EXPECT_EQ(Title(), titles[i]);
    EXPECT_EQ(loadCalls.back().number, i + 1);
    EXPECT_EQ(fileQueue.count, countsAfter[i]);
  }
  EXPECT_EQ(fileQueue.head, nullptr);
}

TEST_F(QueueTest, AdvanceSkipsTheRestOfTheFileShown) {
  Push("next");
  Push("three");
  EXPECT_EQ(QueueShowNext(hwnd, &image, 1), 1);
  EXPECT_EQ(Title(), "(2):[1/3]|three");
  EXPECT_EQ(QueueShowNext(hwnd, &image, 1), 1);
  EXPECT_EQ(Title(), "(1):[1/1]|next");
  EXPECT_EQ(fileQueue.count, 0);
  ASSERT_EQ(loadCalls.size(), 2u);
  EXPECT_EQ(loadCalls[1].path, "next");
}

TEST_F(QueueTest, AdvanceWithNothingAfterTheFileEndsWithTheTitleUnchanged) {
  Push("three");
  EXPECT_EQ(QueueShowNext(hwnd, &image, 0), 1);
  EXPECT_EQ(QueueShowNext(hwnd, &image, 1), 0);
  EXPECT_EQ(fileQueue.count, 0);
  EXPECT_EQ(Title(), "(1):[1/3]|three");
  EXPECT_EQ(loadCalls.size(), 1u);
}

TEST_F(QueueTest, AnInterruptedFileStartsAgainFromItsFirstImage) {
  Push("three");
  QueueShowNext(hwnd, &image, 0);
  QueueShowNext(hwnd, &image, 0);
  EXPECT_EQ(Title(), "(1):[2/3]|three");
  Push("one");
  EXPECT_EQ(QueueShowNext(hwnd, &image, 0), 1);
  EXPECT_EQ(Title(), "(2):[1/1]|one");
  EXPECT_EQ(QueueShowNext(hwnd, &image, 0), 1);
  EXPECT_EQ(Title(), "(1):[1/3]|three");
  EXPECT_EQ(loadCalls.back().number, 1);
}

TEST_F(QueueTest, AFailedLoadLeavesTheQueueAndTheNextCallGoesOn) {
  Push("after");
  Push("broken");
  EXPECT_EQ(QueueShowNext(hwnd, &image, 0), 0);
  EXPECT_EQ(Title(), "Error|broken");
  EXPECT_EQ(fileQueue.count, 1);
  EXPECT_EQ(QueueShowNext(hwnd, &image, 0), 1);
  EXPECT_EQ(Title(), "(1):[1/1]|after");
}

TEST_F(QueueTest, AFailedLoadInTheMiddleOfAFileRemovesIt) {
  Push("after");
  Push("breaks-at-two");
  EXPECT_EQ(QueueShowNext(hwnd, &image, 0), 1);
  EXPECT_EQ(fileQueue.count, 2);
  EXPECT_EQ(QueueShowNext(hwnd, &image, 0), 0);
  EXPECT_EQ(Title(), "Error|breaks-at-two");
  EXPECT_EQ(fileQueue.count, 1);
  EXPECT_EQ(QueueShowNext(hwnd, &image, 0), 1);
  EXPECT_EQ(Title(), "(1):[1/1]|after");
}

TEST_F(QueueTest, PushWithoutMemoryReportsAndLeavesTheQueue) {
  Push("kept");
  CaptureMessagesTake();
  AllocFailAt(1);
  EXPECT_EQ(QueuePush(hwnd, "lost"), 0);
  EXPECT_EQ(fileQueue.count, 1);
  EXPECT_STREQ(fileQueue.head->path, "kept");
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Memory allocation Error Not Enough Memory");
}

TEST_F(QueueTest, ClearFreesEveryEntry) {
  EXPECT_EQ(QueueClear(), 1);
  for (const char* path : {"a", "b", "c"}) Push(path);
  EXPECT_EQ(QueueClear(), 1);
  EXPECT_EQ(fileQueue.head, nullptr);
  EXPECT_EQ(fileQueue.count, 0);
  EXPECT_EQ(QueueShowNext(hwnd, &image, 0), 0);
  EXPECT_EQ(Title(), "No Data");
}

// Both titles are composed in 256 bytes: a long path is cut there, on a character boundary.
// A path too long for the title keeps its start, its last folders and its file name: the middle
// of the folder part is left out, on a character boundary.
TEST_F(QueueTest, TitlesOfLongPathsKeepTheFileName) {
  for (const char* name : {"one", "broken"}) {
    SCOPED_TRACE(name);
    std::string prefix = strcmp(name, "broken") == 0 ? "Error|" : "(1):[1/1]|";
    std::string path = "/pics/" + std::string(240, 'a') + "あいうえお/CG/" + name;
    Push(path);
    QueueShowNext(hwnd, &image, 0);
    EXPECT_EQ(Title(), prefix + "/pics/.../CG/" + name);
    // A first folder too long to keep: only the file name.
    std::string deep = "/" + std::string(236, 'a') + "あいうえお/" + name;
    Push(deep);
    QueueShowNext(hwnd, &image, 0);
    EXPECT_EQ(Title(), prefix + ".../" + name);
  }
}

}  // namespace
