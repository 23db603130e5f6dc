// The test host on the real Win32: message boxes are answered and recorded, GDI objects are
// counted, and the program runs under the Japanese ANSI code page its texts are compiled for.
#include <gtest/gtest.h>

#include <string.h>

#include "platform/win32.h"
#include "tests/support/message_capture.h"

// Checks what the other suites rely on when they run on the real Win32: the code page, the bytes
// of compiled texts, the capture of message boxes and the GDI count. The capture tests show real
// boxes; the hook records each one as it is activated and posts IDOK to it, so MessageBoxA returns
// by itself and the record is ready to be taken. The records share one list, so
// CaptureMessagesBegin has to come before the boxes a test wants to check.
TEST(Win32Host, AnsiCodePageIs932) {
  EXPECT_EQ(GetACP(), 932u);
  // The lead-byte ranges of Shift-JIS.
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_TRUE(IsDBCSLeadByte(0xE0));
  // 0x5C can be the second byte of a character but does not start one, and 0xA1 lies among the
  // half-width kana, which take a single byte.
  EXPECT_FALSE(IsDBCSLeadByte(0x5C));
  EXPECT_FALSE(IsDBCSLeadByte(0xA1));
}

TEST(Win32Host, TextConstantsAreCompiledToCp932) {
  // "表" and "ソ" end in 0x5C, the byte of a backslash, in CP932.
  static const char text[] = "表ソ画像";
  // Four characters of two bytes and the terminator make 9 bytes. In UTF-8 each would take three,
  // 13 in all, and the size check would stop the test before memcmp reads past the shorter array.
  static const unsigned char expected[] = {0x95, 0x5C, 0x83, 0x5C, 0x89, 0xE6, 0x91, 0x9C, 0x00};
  ASSERT_EQ(sizeof text, sizeof expected);
  EXPECT_EQ(memcmp(text, expected, sizeof expected), 0);
}

struct BoxCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* text;
  const char* caption;
  unsigned style;
};

class MessageCaptureTest : public ::testing::TestWithParam<BoxCase> {};

// The recorded style is put together again from the buttons and the icon found on the box, so a
// case may ask for nothing else: a flag such as MB_TOPMOST would not come back and the comparison
// would fail.
TEST_P(MessageCaptureTest, BoxReturnsOkAndIsRecorded) {
  const BoxCase& box = GetParam();
  CaptureMessagesBegin();
  EXPECT_EQ(MessageBoxA(NULL, box.text, box.caption, box.style), IDOK);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, box.text);
  EXPECT_EQ(messages[0].caption, box.caption);
  EXPECT_EQ(messages[0].style, box.style);
}

// MB_OK is 0, so the case that gives only MB_ICONERROR still describes a box with a single OK
// button.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageCaptureTest,
    ::testing::Values(BoxCase{"ErrorBox", "Can't open file : C:\\pictures\\a.EGN", "Morvane Load",
                              MB_OK | MB_ICONERROR},
                      BoxCase{"IntakeBox", "Not a bitmap", "Error!", MB_ICONERROR},
                      BoxCase{"Cp932Text", "表示できません\\ソース", "Morvane Load", MB_OK},
                      BoxCase{"TwoLines", "second line\nfollows", "Morvane Load",
                              MB_OK | MB_ICONWARNING}),
    [](const ::testing::TestParamInfo<BoxCase>& param) { return std::string(param.param.name); });

TEST(MessageCapture, BoxesOwnedByAWindowAreRecordedInOrder) {
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, NULL, NULL,
                               GetModuleHandleA(NULL), NULL);
  ASSERT_NE(owner, nullptr);
  CaptureMessagesBegin();
  EXPECT_EQ(MessageBoxA(owner, "first", "Morvane Load", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(MessageBoxA(owner, "second", "Error!", MB_ICONERROR), IDOK);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "first");
  EXPECT_EQ(messages[1].text, "second");
  EXPECT_EQ(messages[1].caption, "Error!");
  // Taking empties the list, so a second take finds nothing.
  EXPECT_TRUE(CaptureMessagesTake().empty());
  DestroyWindow(owner);
}

TEST(MessageCapture, BeginDiscardsEarlierBoxes) {
  // Shown before this test calls CaptureMessagesBegin: the hook installed at program start answers
  // it.
  EXPECT_EQ(MessageBoxA(NULL, "before", "Morvane Load", MB_OK), IDOK);
  CaptureMessagesBegin();
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

// Wine's GetGuiResources reports no GDI objects at all, so the count proves nothing there.
static int RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  // Wine's ntdll exports this function and the one of Windows does not.
  return ntdll != NULL && GetProcAddress(ntdll, "wine_get_version") != NULL;
}

TEST(LiveGdiObjects, CountFollowsCreationAndDeletion) {
  if (RunningUnderWine()) GTEST_SKIP() << "GetGuiResources counts no GDI objects under Wine";
  int before = LiveGdiObjectCount();
  HDC dc = CreateCompatibleDC(NULL);
  ASSERT_NE(dc, nullptr);
  // The bitmap is never selected into the DC, so it can be deleted while the DC still exists.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(LiveGdiObjectCount(), before + 2);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_EQ(LiveGdiObjectCount(), before);
}
