// ShowError's texts, caption and style, details longer than its buffer, and the record that
// record-only mode keeps in place of boxes.
#include <string>

#include <gtest/gtest.h>

#include "base/report.h"
#include "tests/support/code_page.h"
#include "tests/support/message_capture.h"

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

TEST(ShowError, LongDetailIsCutToTheBuffer) {
  std::string detail = "open " + std::string(400, 'p') + " ";
  CaptureMessagesBegin();
  ShowError(nullptr, ERR_OPEN, detail.c_str());
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, ("File Not Found : at " + detail).substr(0, ERROR_TEXT_SIZE - 1));
}

TEST(ShowError, LongDoubleByteDetailIsCutOnACharacter) {
  CodePage932 codePage;
  if (!codePage.active) GTEST_SKIP() << "needs the ANSI code page 932";
  // "File Not Found : at " and "open x" take 26 bytes; 114 characters of 2 bytes bring the text
  // to 254, and the next one would need 2 of the 1 byte left before the terminating zero.
  std::string detail = "open x";
  for (int i = 0; i < 200; i++) detail += "\x95\x5C";
  CaptureMessagesBegin();
  ShowError(nullptr, ERR_OPEN, detail.c_str());
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.size(), 254u);
  EXPECT_EQ(messages[0].text, ("File Not Found : at " + detail).substr(0, 254));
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
