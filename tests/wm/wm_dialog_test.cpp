// The open and save dialogs: what the host is asked, and the rules the layer applies to the
// answer (default extension, the caller's buffer, cancel, the folder must exist, overwrite).
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/wm/wm_fixture.h"

// Runs the open and save dialog calls against a headless host whose answers are queued in advance.
// A test fills a structure with Dialog, queues an answer or a cancel, makes the call, then checks
// the return value, the caller's buffer and the records from HeadlessTakeDialogCalls. Answers must
// be queued before the call, since a dialog without one counts as cancelled. Files that have to
// exist are made inside the fixture's scratch folder.
class WmDialogTest : public WmTest {
 protected:
  ScratchFolder scratch;
  // Initialised from scratch, so it has to stay declared after it: members are built in
  // declaration order.
  std::string folder = scratch.path;
};

// Pairs of label and pattern, each ended by a zero. The literal's own terminator adds the second
// zero that closes the list.
static const char FILTER[] = "BMP file\0*.BMP\0All\0*.*\0";

// The structure keeps the buffer pointer, so the buffer must outlive it. The size is a separate
// argument so that a test can state a limit of its own, even 0.
static OPENFILENAMEA Dialog(char* buffer, DWORD size, DWORD flags) {
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400;
  ofn.lpstrFilter = FILTER;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = size;
  ofn.lpstrTitle = "ファイルにセーブ";
  ofn.Flags = flags;
  ofn.lpstrDefExt = "BMP";
  return ofn;
}

TEST_F(WmDialogTest, TheHostIsAskedWithTheCallersParameters) {
  char buffer[1040] = "proposed.BMP";
  OPENFILENAMEA ofn = Dialog(buffer, sizeof buffer, 0x806);
  ofn.hwndOwner = reinterpret_cast<HWND>(0x1234);
  // A null answer stands for the user pressing Cancel, recorded below as answered 0.
  HeadlessQueueDialogAnswer(nullptr);
  EXPECT_FALSE(GetSaveFileNameA(&ofn));
  std::vector<HeadlessDialogCall> calls = HeadlessTakeDialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].save, 1);
  EXPECT_EQ(calls[0].structSize, static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400));
  EXPECT_EQ(calls[0].title, "ファイルにセーブ");
  // The length is given because the list contains zeros; a plain conversion would stop after "BMP
  // file".
  EXPECT_EQ(calls[0].filter, std::string(FILTER, sizeof FILTER));
  EXPECT_EQ(calls[0].initialFile, "proposed.BMP");
  EXPECT_EQ(calls[0].defExt, "BMP");
  EXPECT_EQ(calls[0].flags, 0x806u);
  EXPECT_EQ(calls[0].owner, reinterpret_cast<HWND>(0x1234));
  EXPECT_EQ(calls[0].answered, 0);
  // Cancel leaves the buffer as it was.
  EXPECT_STREQ(buffer, "proposed.BMP");
}

TEST_F(WmDialogTest, AnswersAreCheckedAndCopied) {
  std::string existing = folder + "/exists.BMP";
  ASSERT_EQ(WriteFileText(existing, ""), 1);
  // The two size cases sit on either side of the limit: "/x.BMP" adds 6 characters to the folder
  // and the terminator one byte more, so folder.size() + 7 fits, while + 6 is refused and the
  // buffer keeps "initial".
  struct Case {
    const char* name;
    std::string answer;
    DWORD size;
    DWORD flags;
    int result;
    std::string path;  // lpstrFile afterwards
    int overwritePrompted;
  } cases[] = {
      {"extension appended", folder + "/foo", 1040, OFN_PATHMUSTEXIST, 1, folder + "/foo.BMP", 0},
      {"extension kept", folder + "/foo.bmp", 1040, OFN_PATHMUSTEXIST, 1, folder + "/foo.bmp", 0},
      {"dot in the folder only", folder + "/a.b/foo", 1040, 0, 1, folder + "/a.b/foo.BMP", 0},
      {"exactly fits", folder + "/x.BMP", static_cast<DWORD>(folder.size() + 7), 0, 1,
       folder + "/x.BMP", 0},
      {"one byte short", folder + "/x.BMP", static_cast<DWORD>(folder.size() + 6), 0, 0, "initial",
       0},
      {"folder missing", folder + "/none/foo.BMP", 1040, OFN_PATHMUSTEXIST, 0, "initial", 0},
      {"folder missing, no check", folder + "/none/foo.BMP", 1040, 0, 1, folder + "/none/foo.BMP",
       0},
      {"folder is a file", existing + "/foo.BMP", 1040, OFN_PATHMUSTEXIST, 0, "initial", 0},
      {"file need not exist", folder + "/new.BMP", 1040, OFN_PATHMUSTEXIST, 1, folder + "/new.BMP",
       0},
      {"file must exist", folder + "/new.BMP", 1040, OFN_FILEMUSTEXIST, 0, "initial", 0},
      {"overwrite asked", existing, 1040, OFN_OVERWRITEPROMPT, 1, existing, 1},
      {"overwrite of a new file", folder + "/new", 1040, OFN_OVERWRITEPROMPT, 1,
       folder + "/new.BMP", 0},
  };
  for (const Case& c : cases) {
    // Exactly as long as nMaxFile says, with a filler other than zero, so the terminator found
    // after a copy is one the call wrote.
    std::vector<char> buffer(c.size, 'Z');
    snprintf(buffer.data(), buffer.size(), "initial");
    OPENFILENAMEA ofn = Dialog(buffer.data(), c.size, c.flags);
    HeadlessQueueDialogAnswer(c.answer.c_str());
    EXPECT_EQ(GetSaveFileNameA(&ofn), c.result) << c.name;
    EXPECT_EQ(std::string(buffer.data()), c.path) << c.name;
    // nFileOffset indexes the first character of the file name, just after the last slash, and
    // nFileExtension the first one after the dot. The comparison takes three characters, so a
    // successful case added here needs a three-letter extension.
    if (c.result) {
      EXPECT_EQ(buffer[ofn.nFileOffset - 1], '/') << c.name;
      EXPECT_EQ(std::string(buffer.data() + ofn.nFileExtension), c.path.substr(c.path.size() - 3))
          << c.name;
    }
    std::vector<HeadlessDialogCall> calls = HeadlessTakeDialogCalls();
    ASSERT_EQ(calls.size(), 1u) << c.name;
    // The record holds the answer as it was queued, "/foo" and not "/foo.BMP", and is made for
    // refused answers too.
    EXPECT_EQ(calls[0].answer, c.answer) << c.name;
    EXPECT_EQ(calls[0].overwritePrompted, c.overwritePrompted) << c.name;
  }
}

TEST_F(WmDialogTest, OpenDialogNeverPromptsAndUnansweredDialogsCancel) {
  std::string existing = folder + "/pic.EGN";
  ASSERT_EQ(WriteFileText(existing, ""), 1);
  char buffer[1040] = "";
  OPENFILENAMEA ofn = Dialog(buffer, sizeof buffer, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
  ofn.lpstrDefExt = "EGN";
  // With the default extension this becomes the existing pic.EGN, so the overwrite flag would
  // bring a prompt if this were a save dialog.
  HeadlessQueueDialogAnswer((folder + "/pic").c_str());
  EXPECT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(std::string(buffer), existing);
  // The one queued answer is used up, so this second call ends as a cancel.
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  std::vector<HeadlessDialogCall> calls = HeadlessTakeDialogCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].save, 0);
  EXPECT_EQ(calls[0].overwritePrompted, 0);
  EXPECT_EQ(calls[1].answered, 0);
}

// The initial name is read only within nMaxFile: the buffer need not be terminated.
TEST_F(WmDialogTest, InitialNameIsBoundedByTheBuffer) {
  // Allocated at exactly four bytes with no terminator, so reading a fifth would leave the
  // allocation.
  char* buffer = static_cast<char*>(malloc(4));
  memcpy(buffer, "abcd", 4);
  OPENFILENAMEA ofn = Dialog(buffer, 4, 0);
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  std::vector<HeadlessDialogCall> calls = HeadlessTakeDialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].initialFile, "abcd");
  free(buffer);
}

TEST_F(WmDialogTest, BadStructuresAreRefused) {
  char buffer[16] = "";
  OPENFILENAMEA small = Dialog(buffer, sizeof buffer, 0);
  small.lStructSize = 40;
  OPENFILENAMEA noBuffer = Dialog(nullptr, 16, 0);
  OPENFILENAMEA noSize = Dialog(buffer, 0, 0);
  for (OPENFILENAMEA* ofn : {&small, &noBuffer, &noSize}) {
    // An answer is waiting, so the failure can't come from an unanswered dialog. The empty call
    // list at the end shows that the structure is refused before the host is asked.
    HeadlessQueueDialogAnswer("/tmp/x");
    EXPECT_FALSE(GetOpenFileNameA(ofn));
  }
  EXPECT_FALSE(GetOpenFileNameA(nullptr));
  EXPECT_TRUE(HeadlessTakeDialogCalls().empty());
}
