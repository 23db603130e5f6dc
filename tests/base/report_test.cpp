// ShowError's texts, caption and style, the system's reason after them, details longer than its
// buffer, and the record that record-only mode keeps in place of boxes.
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "base/report.h"
#include "tests/support/code_page.h"
#include "tests/support/message_capture.h"
#include "tests/support/system_reason.h"

namespace {

struct ErrorCase {
  int code;
  const char* detail;
  const char* text;
};

const ErrorCase ERROR_CASES[] = {
    {ERR_OPEN, "open E:\\cg\\pic.EGN ", "File Not Found : at open E:\\cg\\pic.EGN "},
    {ERR_NOMEM, nullptr, "Memory allocation Error Not Enough Memory"},
    {ERR_NOMEM, "", "Memory allocation Error Not Enough Memory"},
    {ERR_READ, nullptr, "File Read Error"},
    {ERR_READ, "x", "File Read Error : at x"},
    {ERR_WRITE, "write file [a.bmp]", "File Write Error : at write file [a.bmp]"},
    {ERR_OTHER, "D", "Error : D"},
    {ERR_OTHER, nullptr, "Error"},
    {0, "detail", "Unknown Type Error"},
    {1, nullptr, "Unknown Type Error"},
    {-6, "detail", "Unknown Type Error"},
};

TEST(ShowError, TextsCaptionAndStyle) {
  for (const ErrorCase& c : ERROR_CASES) {
    CaptureMessagesBegin();
    ShowError(nullptr, c.code, c.detail);
    std::vector<CapturedMessage> messages = CaptureMessagesTake();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.text) << c.code;
    EXPECT_EQ(messages[0].caption, "Morvane Load");
    EXPECT_EQ(messages[0].style, static_cast<unsigned>(MB_OK | MB_ICONERROR));
  }
}

// A whole path, the words around it and the longest reason are never cut.
TEST(ShowError, APathAndTheReasonAreWhole) {
  std::string detail = "open write file [" + std::string(PATH_BUFFER_SIZE - 1, 'p') + "]";
  CaptureMessagesBegin();
  ShowSystemError(nullptr, ERR_OPEN, detail.c_str(), ERROR_FILENAME_EXCED_RANGE);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "File Not Found : at " + detail +
                                  Reason("File name too long", ERROR_FILENAME_EXCED_RANGE));
}

TEST(ShowError, LongDetailIsCutToTheBuffer) {
  std::string detail = "open " + std::string(ERROR_TEXT_SIZE, 'p') + " ";
  CaptureMessagesBegin();
  ShowError(nullptr, ERR_OPEN, detail.c_str());
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, ("File Not Found : at " + detail).substr(0, ERROR_TEXT_SIZE - 1));
}

TEST(ShowError, LongDoubleByteDetailIsCutOnACharacter) {
  CodePage932 codePage;
  if (!codePage.active) GTEST_SKIP() << "needs the ANSI code page 932";
  // "File Not Found : at " (20 bytes) and a start chosen so that an odd number of bytes is left
  // for characters of 2 bytes: the last one would need 2 of the 1 byte left before the
  // terminating zero.
  std::string detail = (ERROR_TEXT_SIZE - 1 - 20 - 6) % 2 ? "open x" : "open xy";
  while (detail.size() < ERROR_TEXT_SIZE) detail += "\x95\x5C";
  CaptureMessagesBegin();
  ShowError(nullptr, ERR_OPEN, detail.c_str());
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.size(), ERROR_TEXT_SIZE - 2u);
  EXPECT_EQ(messages[0].text, ("File Not Found : at " + detail).substr(0, ERROR_TEXT_SIZE - 2));
}

struct ReasonCase {
  int code;
  const char* detail;
  DWORD error;
  std::string text;
};

// The reason follows the specified text, which stays as it is; a detail's trailing blank serves as
// the joiner's first.
TEST(ShowSystemError, TheReasonFollowsTheText) {
  const ReasonCase cases[] = {
      {ERR_OPEN, "open write file [out/a.BMP]", ERROR_ACCESS_DENIED,
       "File Not Found : at open write file [out/a.BMP]" +
           Reason("Permission denied", ERROR_ACCESS_DENIED)},
      {ERR_OPEN, "open a.EGN ", ERROR_FILE_NOT_FOUND,
       "File Not Found : at open a.EGN" +
           Reason("No such file or directory", ERROR_FILE_NOT_FOUND)},
      {ERR_READ, nullptr, ERROR_DISK_FULL,
       "File Read Error" + Reason("No space left on device", ERROR_DISK_FULL)},
      {ERR_WRITE, "write file [a.bmp]", NO_ERROR, "File Write Error : at write file [a.bmp]"},
      {ERR_OTHER, "D", 0xDEADBEEFu, "Error : D : system error 3735928559"},
  };
  for (const ReasonCase& c : cases) {
    CaptureMessagesBegin();
    ShowSystemError(nullptr, c.code, c.detail, c.error);
    std::vector<CapturedMessage> messages = CaptureMessagesTake();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.text);
    EXPECT_EQ(messages[0].caption, "Morvane Load");
  }
}

// The system's words stay on one line and end without a full stop, on every platform.
TEST(ComposeSystemReason, OneLineWithoutAFullStop) {
  const DWORD errors[] = {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
                          ERROR_ACCESS_DENIED,  ERROR_NOT_ENOUGH_MEMORY,
                          ERROR_DISK_FULL,      ERROR_FILENAME_EXCED_RANGE};
  for (DWORD error : errors) {
    char reason[SYSTEM_REASON_SIZE];
    ComposeSystemReason(reason, sizeof reason, error);
    std::string words = reason;
    ASSERT_FALSE(words.empty()) << error;
    EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
    EXPECT_NE(words.back(), '.') << words;
    EXPECT_NE(words.back(), ' ') << words;
  }
  char reason[8] = "x";
  ComposeSystemReason(reason, sizeof reason, NO_ERROR);
  EXPECT_STREQ(reason, "");
  // A buffer too small for the words keeps them cut on a character, never written past.
  ComposeSystemReason(reason, sizeof reason, ERROR_FILE_NOT_FOUND);
  EXPECT_GE(strlen(reason), sizeof reason - 2);
  EXPECT_LT(strlen(reason), sizeof reason);
}

TEST(ReportTake, RecordOnlyShowsNoBoxAndKeepsEveryText) {
  ReportTake(nullptr, 0);
  ReportSetRecordOnly(1);
  CaptureMessagesBegin();
  EXPECT_EQ(ReportBox(nullptr, "first", "caption", MB_ICONERROR), IDOK);
  ShowError(nullptr, ERR_READ, "x");
  ReportSetRecordOnly(0);
  EXPECT_TRUE(CaptureMessagesTake().empty());
  char texts[64];
  EXPECT_EQ(ReportTake(texts, sizeof texts), 2);
  EXPECT_STREQ(texts, "first; File Read Error : at x");
  EXPECT_EQ(ReportTake(texts, sizeof texts), 0);
  EXPECT_STREQ(texts, "");
}

TEST(ReportTake, BoxesAreKeptTooAndTheTakeIsCutToItsBuffer) {
  ReportTake(nullptr, 0);
  CaptureMessagesBegin();
  ShowError(nullptr, ERR_OPEN, "open a.EGN ");
  EXPECT_EQ(CaptureMessagesTake().size(), 1u);
  char texts[10];
  EXPECT_EQ(ReportTake(texts, sizeof texts), 1);
  EXPECT_STREQ(texts, "File Not ");
}

}  // namespace
