// Keys and mouse buttons: what each one steps or saves, auto-repeat, and the double click that
// steps only once.
#include "platform/testing/headless.h"
#include "tests/ui/viewer_fixture.h"
#include "ui/main_window.h"
#include "ui/save_commands.h"
#include "viewer/file_queue.h"

namespace {

using InputTest = ViewerTest;

const TestPicture PICTURE = {16, 16, 8, 0, 0, 0};

TEST_F(InputTest, SpaceAndEnterStepLikeTheButtonsOncePerKeyMessage) {
  std::vector<std::string> paths;
  for (const char* name : {"a.egn", "b.egn", "c.egn", "d.egn", "e.egn"})
    paths.push_back(Egn(name, PICTURE));
  Drop(paths);
  EXPECT_EQ(fileQueue.count, 4);
  HeadlessKey(hwnd, VK_SPACE, 1);
  HeadlessPump();
  EXPECT_EQ(Title(), "(4):[1/1]|" + paths[3]);
  HeadlessKey(hwnd, VK_RETURN, 1);
  HeadlessPump();
  EXPECT_EQ(Title(), "(3):[1/1]|" + paths[2]);
  // Held down: the press and two auto-repeats each step.
  HeadlessKey(hwnd, VK_SPACE, 3);
  HeadlessPump();
  EXPECT_EQ(Title(), "No Data");
  EXPECT_EQ(fileQueue.count, 0);
}

TEST_F(InputTest, OtherKeysDoNothing) {
  Drop({Egn("a.egn", PICTURE), Egn("b.egn", PICTURE)});
  std::string title = Title();
  const UINT otherKeys[] = {'A', 'Q', 0x1B, 0x25};
  for (UINT key : otherKeys) HeadlessKey(hwnd, key, 1);
  HeadlessPump();
  EXPECT_EQ(Title(), title);
  EXPECT_EQ(fileQueue.count, 1);
  EXPECT_TRUE(HeadlessTakeDialogCalls().empty());
}

TEST_F(InputTest, ADoubleClickStepsOnce) {
  for (int rightButton : {0, 1}) {
    SCOPED_TRACE(rightButton);
    std::string a = Egn("a.egn", PICTURE), b = Egn("b.egn", PICTURE), c = Egn("c.egn", PICTURE);
    Drop({a, b, c});
    clickTime += 10000;
    HeadlessMouseButton(hwnd, rightButton, clickTime);
    HeadlessMouseButton(hwnd, rightButton, clickTime + 100);
    HeadlessPump();
    EXPECT_EQ(Title(), "(2):[1/1]|" + b);
    EXPECT_EQ(fileQueue.count, 1);
    Click(rightButton);
    EXPECT_EQ(Title(), "(1):[1/1]|" + a);
  }
}

TEST_F(InputTest, SaveKeysWithoutAPictureOpenNoDialogAndChangeNothing) {
  Click(0);
  EXPECT_EQ(Title(), "No Data");
  HeadlessKey(hwnd, 'S', 1);
  HeadlessKey(hwnd, 'E', 1);
  Command(IDM_SAVE);
  Command(IDM_QUICKSAVE);
  EXPECT_TRUE(HeadlessTakeDialogCalls().empty());
  EXPECT_EQ(Title(), "No Data");
  EXPECT_STREQ(savePath, "");
}

TEST_F(InputTest, SAndEStandForSaveAndQuickSave) {
  std::string source = Egn("pic.egn", PICTURE);
  Drop({source});
  HeadlessQueueDialogAnswer(nullptr);
  HeadlessKey(hwnd, 'S', 1);
  HeadlessPump();
  std::vector<HeadlessDialogCall> calls = HeadlessTakeDialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].save, 1);
  // The cancelled dialog left the proposed path: E now writes it without asking.
  HeadlessKey(hwnd, 'E', 2);
  HeadlessPump();
  EXPECT_TRUE(HeadlessTakeDialogCalls().empty());
  EXPECT_EQ(Title(), source + " is saved.");
}

}  // namespace
