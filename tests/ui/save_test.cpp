// Save and Quick save: the proposed path and the dialog's structure, the title after a save,
// Quick save after a first save and after a cancelled one, and a save that fails.
#include <filesystem>

#include "platform/testing/headless.h"
#include "tests/support/message_capture.h"
#include "tests/support/scratch_folder.h"
#include "tests/ui/viewer_fixture.h"
#include "ui/main_window.h"
#include "ui/save_commands.h"

namespace {

using SaveTest = ViewerTest;

const TestPicture PICTURE = {10, 6, 4, 0, 0, 0};

std::string FileStart(const std::string& path) { return ReadFileText(path).substr(0, 2); }

TEST_F(SaveTest, FirstSaveProposesTheSourceNameBesideItAndReportsTheSourcePath) {
  std::string source = Egn("pic.egn", PICTURE);
  std::string proposed = folder + "/pic.BMP";
  Drop({source});
  HeadlessQueueDialogAnswer(proposed.c_str());
  Command(IDM_SAVE);

  std::vector<HeadlessDialogCall> calls = HeadlessTakeDialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  static const char filter[] = "BMP file\0*.BMP\0すべてのファイル\0*.*\0";
  EXPECT_EQ(calls[0].save, 1);
  EXPECT_EQ(calls[0].owner, hwnd);
  EXPECT_EQ(calls[0].structSize, OPENFILENAME_SIZE_VERSION_400);
  EXPECT_EQ(calls[0].title, "ファイルにセーブ");
  EXPECT_EQ(calls[0].filter, std::string(filter, sizeof filter));
  EXPECT_EQ(calls[0].flags, 0x806u);
  EXPECT_EQ(calls[0].defExt, "BMP");
  EXPECT_EQ(calls[0].initialFile, proposed);

  EXPECT_EQ(FileStart(proposed), "BM");
  EXPECT_EQ(Title(), source + " is saved.");
  EXPECT_EQ(savePath, proposed);
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

TEST_F(SaveTest, ANameTypedWithoutExtensionGetsBmp) {
  Drop({Egn("pic.egn", PICTURE)});
  std::string typed = folder + "/foo";
  HeadlessQueueDialogAnswer(typed.c_str());
  Command(IDM_SAVE);
  EXPECT_EQ(FileStart(typed + ".BMP"), "BM");
}

TEST_F(SaveTest, QuickSaveBeforeAnySaveOpensTheDialog) {
  std::string source = Egn("pic.egn", PICTURE);
  Drop({source});
  HeadlessQueueDialogAnswer((folder + "/pic.BMP").c_str());
  Command(IDM_QUICKSAVE);
  std::vector<HeadlessDialogCall> calls = HeadlessTakeDialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].save, 1);
  EXPECT_EQ(calls[0].initialFile, folder + "/pic.BMP");
  EXPECT_EQ(Title(), source + " is saved.");
}

TEST_F(SaveTest, QuickSaveWritesTheNextPictureIntoTheLastOutputFolderWithoutAsking) {
  std::string out = folder + "/out";
  ASSERT_EQ(MakeFolder(out), 1);
  std::string pic2 = Egn("pic2.egn", PICTURE);
  Drop({pic2, Egn("pic.egn", PICTURE)});
  HeadlessQueueDialogAnswer((out + "/foo.BMP").c_str());
  Command(IDM_SAVE);
  ASSERT_EQ(FileStart(out + "/foo.BMP"), "BM");
  HeadlessTakeDialogCalls();

  ASSERT_EQ(WriteFileText(out + "/pic2.BMP", "old"), 1);
  Click(0);
  Command(IDM_QUICKSAVE);
  EXPECT_TRUE(HeadlessTakeDialogCalls().empty());
  EXPECT_EQ(FileStart(out + "/pic2.BMP"), "BM");
  EXPECT_EQ(Title(), pic2 + " is saved.");
}

TEST_F(SaveTest, CancelledSaveLeavesTheProposalForQuickSave) {
  std::string source = Egn("pic.egn", PICTURE);
  Drop({source});
  HeadlessQueueDialogAnswer(nullptr);
  Command(IDM_SAVE);
  EXPECT_EQ(HeadlessTakeDialogCalls().size(), 1u);
  EXPECT_FALSE(FileExists(folder + "/pic.BMP"));
  EXPECT_EQ(Title(), "(1):[1/1]|" + source);

  Command(IDM_QUICKSAVE);
  EXPECT_TRUE(HeadlessTakeDialogCalls().empty());
  EXPECT_EQ(FileStart(folder + "/pic.BMP"), "BM");
}

// The output folder is replaced by a regular file after the first save, so the next write
// cannot even be opened.
TEST_F(SaveTest, AFailingSaveShowsTheWritersErrorAndKeepsTheTitle) {
  std::string sub = folder + "/sub";
  ASSERT_EQ(MakeFolder(sub), 1);
  std::string second = Egn("second.egn", PICTURE);
  Drop({second, Egn("first.egn", PICTURE)});
  HeadlessQueueDialogAnswer((sub + "/first.BMP").c_str());
  Command(IDM_SAVE);
  ASSERT_EQ(FileStart(sub + "/first.BMP"), "BM");
  Click(0);
  ASSERT_EQ(Title(), "(1):[1/1]|" + second);
  ASSERT_GT(std::filesystem::remove_all(sub), 0u);
  ASSERT_EQ(WriteFileText(sub, ""), 1);
  CaptureMessagesTake();

  Command(IDM_QUICKSAVE);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            "File Not Found : at open write file [" + sub + "/second.BMP] : Not a directory");
  EXPECT_EQ(Title(), "(1):[1/1]|" + second);
}

// A save the system refuses (its target is a folder) leaves what the last good save left: Quick
// save goes on writing into its folder, and the title is the picture's status line again, not the
// earlier save's word that it is saved.
TEST_F(SaveTest, AFailedSaveKeepsQuickSavesFolderAndTheStatusLine) {
  std::string out = folder + "/out";
  ASSERT_EQ(MakeFolder(out), 1);
  std::string refused = folder + "/refused";
  ASSERT_EQ(MakeFolder(refused), 1);
  ASSERT_EQ(MakeFolder(refused + "/pic.BMP"), 1);
  std::string source = Egn("pic.egn", PICTURE);
  Drop({source});
  HeadlessQueueDialogAnswer((out + "/first.BMP").c_str());
  Command(IDM_SAVE);
  ASSERT_EQ(Title(), source + " is saved.");
  CaptureMessagesTake();

  HeadlessQueueDialogAnswer((refused + "/pic.BMP").c_str());
  Command(IDM_SAVE);
  EXPECT_EQ(CaptureMessagesTake().size(), 1u);
  EXPECT_EQ(Title(), "(1):[1/1]|" + source);

  HeadlessTakeDialogCalls();
  Command(IDM_QUICKSAVE);
  EXPECT_TRUE(HeadlessTakeDialogCalls().empty());
  EXPECT_EQ(FileStart(out + "/pic.BMP"), "BM");
  EXPECT_TRUE(CaptureMessagesTake().empty());
  EXPECT_EQ(Title(), source + " is saved.");
}

// A source path over a thousand bytes: the message buffer holds a whole path and the words around
// it, so the title names the source whole.
TEST_F(SaveTest, ALongSavedTitleNamesTheSourceWhole) {
  std::string deep = folder;
  while (deep.size() < 900) {
    deep += "/" + std::string(120, 'd');
    ASSERT_EQ(MakeFolder(deep), 1);
  }
  std::string name(1030 - deep.size() - 5, 'p');
  std::string source = deep + "/" + name + ".egn";
  ASSERT_EQ(WriteTestEgn(source, PICTURE), 1);
  Drop({source});
  HeadlessQueueDialogAnswer((deep + "/" + name + ".BMP").c_str());
  Command(IDM_SAVE);
  std::string title = Title();
  EXPECT_EQ(title, source + " is saved.");
}

// The output folder of the last save, deep enough that the next picture's long base name makes
// the composed path longer than a path buffer: Quick save refuses, names the source, writes
// nothing and keeps the last output path, rather than saving under a path cut short.
TEST_F(SaveTest, AnOutputPathTooLongForItsBufferIsRefusedNeverCut) {
  std::string deep = folder;
  while (deep.size() + 60 < PATH_BUFFER_SIZE - 100) {
    deep += "/" + std::string(50, 'd');
    ASSERT_EQ(MakeFolder(deep), 1);
  }
  // As long as a file name may be (255 bytes on most file systems), within a path buffer.
  size_t nameLength = PATH_BUFFER_SIZE - folder.size() - 20;
  std::string longName(nameLength < 200 ? nameLength : 200, 'n');
  std::string second = Egn(longName + ".egn", PICTURE);
  Drop({second, Egn("first.egn", PICTURE)});
  std::string first = deep + "/first.BMP";
  HeadlessQueueDialogAnswer(first.c_str());
  Command(IDM_SAVE);
  ASSERT_EQ(FileStart(first), "BM");
  HeadlessTakeDialogCalls();
  Click(0);
  std::string title = Title();
  CaptureMessagesTake();

  Command(IDM_QUICKSAVE);
  EXPECT_TRUE(HeadlessTakeDialogCalls().empty());
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  std::string text = "Error : the output path for " + second + " is too long; nothing was saved";
  EXPECT_EQ(messages[0].text, text.substr(0, messages[0].text.size()));
  EXPECT_GT(messages[0].text.size(), 40u);
  EXPECT_EQ(FolderNames(deep), std::vector<std::string>{"first.BMP"});
  EXPECT_EQ(savePath, first);
  EXPECT_EQ(Title(), title);
}

}  // namespace
