// Keys, mouse buttons and the wheel: what each one steps, takes back or saves, auto-repeat, and
// the double click that steps only once.
#include "platform/testing/headless.h"
#include "tests/support/message_capture.h"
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
  const UINT otherKeys[] = {'A', 'Z', 0x26, 0x28, 0x09};
  for (UINT key : otherKeys) HeadlessKey(hwnd, key, 1);
  HeadlessPump();
  EXPECT_EQ(Title(), title);
  EXPECT_EQ(fileQueue.count, 1);
  EXPECT_TRUE(HeadlessTakeDialogCalls().empty());
}

// One way of going back or stepping on: a key, or a notch of the wheel (delta not 0).
struct Step {
  const char* name;
  UINT key;
  int wheelDelta;
};
const Step BACK_STEPS[] = {
    {"Backspace", VK_BACK, 0},
    {"Left", VK_LEFT, 0},
    {"Page Up", VK_PRIOR, 0},
    {"wheel up", 0, WHEEL_DELTA},
};
const Step FORWARD_STEPS[] = {
    {"Space", VK_SPACE, 0},
    {"Right", VK_RIGHT, 0},
    {"Page Down", VK_NEXT, 0},
    {"wheel down", 0, -WHEEL_DELTA},
};

void Take(HWND hwnd, const Step& step) {
  if (step.wheelDelta != 0) {
    HeadlessMouseWheel(hwnd, step.wheelDelta);
  } else {
    HeadlessKey(hwnd, step.key, 1);
  }
  HeadlessPump();
}

// Back twice over three files, then forward again through the same order to the end; the count
// always includes the picture shown.
TEST_F(InputTest, BackShowsThePicturesShownBeforeAndForwardTakesTheSameOrderAgain) {
  for (const Step& back : BACK_STEPS) {
    for (const Step& forward : FORWARD_STEPS) {
      SCOPED_TRACE(std::string(back.name) + ", " + forward.name);
      std::string a = Egn("a.egn", PICTURE), b = Egn("b.egn", PICTURE), c = Egn("c.egn", PICTURE);
      Drop({a, b, c});
      EXPECT_EQ(Title(), "(3):[1/1]|" + c);
      Take(hwnd, forward);
      Take(hwnd, forward);
      EXPECT_EQ(Title(), "(1):[1/1]|" + a);
      Take(hwnd, back);
      EXPECT_EQ(Title(), "(2):[1/1]|" + b);
      Take(hwnd, back);
      EXPECT_EQ(Title(), "(3):[1/1]|" + c);
      // Nothing was shown before the first picture.
      Take(hwnd, back);
      EXPECT_EQ(Title(), "(3):[1/1]|" + c);
      EXPECT_EQ(fileQueue.count, 2);
      Take(hwnd, forward);
      EXPECT_EQ(Title(), "(2):[1/1]|" + b);
      Take(hwnd, forward);
      EXPECT_EQ(Title(), "(1):[1/1]|" + a);
      Take(hwnd, forward);
      EXPECT_EQ(Title(), "No Data");
      // After the end the picture is still on screen: back goes to the one before it.
      Take(hwnd, back);
      EXPECT_EQ(Title(), "(2):[1/1]|" + b);
      HeadlessReset();
      ResetViewerGlobals();
      hwnd = CreateMainWindow(nullptr, nullptr, SW_SHOWNORMAL);
      ASSERT_NE(hwnd, nullptr);
    }
  }
}

TEST_F(InputTest, BackBeforeAnyPictureDoesNothing) {
  for (const Step& back : BACK_STEPS) {
    Take(hwnd, back);
    EXPECT_EQ(Title(), "Morvane Load");
  }
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

// A file gone since it was shown is reported on the way back as on the way forward, and leaves:
// the next step back goes on before it, and forward again skips it.
TEST_F(InputTest, AFileThatFailsOnTheWayBackIsReportedAndLeftOut) {
  std::string a = Egn("a.egn", PICTURE), b = Egn("b.egn", PICTURE), c = Egn("c.egn", PICTURE);
  Drop({a, b, c});
  HeadlessKey(hwnd, VK_SPACE, 2);
  HeadlessPump();
  EXPECT_EQ(Title(), "(1):[1/1]|" + a);
  ASSERT_EQ(remove(b.c_str()), 0);
  CaptureMessagesTake();

  HeadlessKey(hwnd, VK_BACK, 1);
  HeadlessPump();
  EXPECT_EQ(Title(), "Error|" + b);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find(b), std::string::npos) << messages[0].text;
  EXPECT_EQ(fileQueue.count, 1);

  HeadlessKey(hwnd, VK_BACK, 1);
  HeadlessPump();
  EXPECT_EQ(Title(), "(2):[1/1]|" + c);
  HeadlessKey(hwnd, VK_SPACE, 1);
  HeadlessPump();
  EXPECT_EQ(Title(), "(1):[1/1]|" + a);
  HeadlessKey(hwnd, VK_SPACE, 1);
  HeadlessPump();
  EXPECT_EQ(Title(), "No Data");
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

// A wheel that reports less than a notch at a time steps once a whole notch has turned.
TEST_F(InputTest, TheWheelStepsOncePerWholeNotch) {
  std::string a = Egn("a.egn", PICTURE), b = Egn("b.egn", PICTURE), c = Egn("c.egn", PICTURE);
  Drop({a, b, c});
  HeadlessMouseWheel(hwnd, -WHEEL_DELTA / 2);
  HeadlessPump();
  EXPECT_EQ(Title(), "(3):[1/1]|" + c);
  HeadlessMouseWheel(hwnd, -WHEEL_DELTA / 2);
  HeadlessPump();
  EXPECT_EQ(Title(), "(2):[1/1]|" + b);
  HeadlessMouseWheel(hwnd, -2 * WHEEL_DELTA);
  HeadlessPump();
  EXPECT_EQ(Title(), "No Data");
  HeadlessMouseWheel(hwnd, WHEEL_DELTA);
  HeadlessPump();
  EXPECT_EQ(Title(), "(2):[1/1]|" + b);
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

// The click that brings the window back to the front only does that; the next one steps.
TEST_F(InputTest, TheClickThatActivatesTheWindowDoesNotStep) {
  std::string a = Egn("a.egn", PICTURE), b = Egn("b.egn", PICTURE), c = Egn("c.egn", PICTURE);
  Drop({a, b, c});
  EXPECT_EQ(Title(), "(3):[1/1]|" + c);
  for (int rightButton : {0, 1}) {
    SCOPED_TRACE(rightButton);
    HeadlessActivate(hwnd, 0);
    Click(rightButton);
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(fileQueue.count, 2);
  }
  Click(0);
  EXPECT_EQ(Title(), "(2):[1/1]|" + b);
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
