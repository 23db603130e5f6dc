// MessageBoxA on the headless host: every box is recorded with its owner and style and answered OK.
#include <gtest/gtest.h>

#include <stdio.h>

#include "platform/testing/headless_messages.h"
#include "platform/win32.h"
#include "tests/support/message_capture.h"

namespace {

TEST(HeadlessMessages, RecordsEachBoxInOrderAndAnswersOk) {
  // Discards whatever was recorded before, so the count of three below covers only this test's
  // boxes.
  HeadlessTakeMessages();
  // An invented handle that belongs to no window; it only has to come back unchanged in the
  // record.
  HWND owner = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
  EXPECT_EQ(MessageBoxA(owner, "Not support file (in ZBmake2)", "Error!", MB_ICONERROR), IDOK);
  EXPECT_EQ(
      MessageBoxA(nullptr, "内部エラーです（CreateDIBSection in ZBmake2）", "Morvane Load", MB_OK),
      IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDOK);
  std::vector<HeadlessMessage> messages = HeadlessTakeMessages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "Not support file (in ZBmake2)");
  EXPECT_EQ(messages[0].caption, "Error!");
  EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(messages[0].owner, owner);
  EXPECT_EQ(messages[1].text, "内部エラーです（CreateDIBSection in ZBmake2）");
  // A null text is recorded as an empty string, while a null caption becomes "Error", the default
  // title on Windows.
  EXPECT_EQ(messages[2].text, "");
  EXPECT_EQ(messages[2].caption, "Error");
  EXPECT_TRUE(HeadlessTakeMessages().empty()) << "a take empties the record";
}

TEST(HeadlessMessages, CaptureSupportReadsTheRecord) {
  // Shown before the capture begins, so it must not be among the captured messages; the single
  // entry expected below is the later box.
  MessageBoxA(nullptr, "before", "Error!", MB_OK);
  CaptureMessagesBegin();
  MessageBoxA(nullptr, "after", "Morvane Load", MB_ICONERROR);
  std::vector<CapturedMessage> captured = CaptureMessagesTake();
  ASSERT_EQ(captured.size(), 1u);
  EXPECT_EQ(captured[0].text, "after");
  EXPECT_EQ(captured[0].caption, "Morvane Load");
  EXPECT_EQ(captured[0].style, static_cast<unsigned>(MB_ICONERROR));
  // Taking the messages also empties the capture, so a second take finds nothing.
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

}  // namespace
