// Replacing files safely, through FileReplace and the viewer's Save (ZBsave): names planted where
// the temporary file goes are never written through, a link at the target is replaced and not
// followed, permission bits are kept, and existing files are kept when asked, also when they
// appear during the write.
#include <stdio.h>
#include <string.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_replace.h"
#include "surface/bmp_intake.h"
#include "surface/bmp_writer.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/message_capture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/system_reason.h"
#include "viewer/output_naming.h"

namespace {

const std::vector<unsigned char> NEW_BYTES = {'n', 'e', 'w'};
const std::vector<unsigned char> OLD_BYTES = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};

// Writes bytes to target through FileReplace, keeping a file there with keepExisting 1; returns 1
// when the commit succeeded.
int ReplaceWith(const std::string& target, const std::vector<unsigned char>& bytes,
                int keepExisting = 0) {
  FileReplace replace;
  if (!FileReplaceOpen(&replace, target.c_str(), keepExisting)) return 0;
  if (!FileReplaceWrite(&replace, bytes.data(), bytes.size())) {
    FileReplaceAbandon(&replace);
    return 0;
  }
  return FileReplaceCommit(&replace);
}

// The name FileReplace tries for the attempt-th temporary file of target.txt in folder.
std::string TemporaryName(int attempt) {
  std::string tag = "~" + std::to_string(attempt);
  return "." + std::string("target.txt").substr(0, 9 - tag.size()) + tag;
}

// The temporary file is hidden (on Windows by its attribute, elsewhere by its leading dot) and
// its name is no longer than the target's, so a target the system takes has a temporary name it
// takes; the replaced file is shown.
TEST(FileReplace, TheTemporaryFileIsHiddenAndNoLongerThanItsTarget) {
  ScratchFolder folder;
  const struct {
    const char* name;
    const char* temporary;
  } cases[] = {{"target.txt", ".target.~1"}, {"a.BMP", ".a.~1"}, {"x", ".~1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string target = folder.Path(c.name);
    FileReplace replace;
    ASSERT_EQ(FileReplaceOpen(&replace, target.c_str(), 0), 1);
    std::string temporary = replace.tempPath;
    EXPECT_EQ(temporary, folder.Path(c.temporary));
#ifdef _WIN32
    EXPECT_NE(GetFileAttributesA(temporary.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
#endif
    ASSERT_EQ(FileReplaceWrite(&replace, "new", 3), 1);
    ASSERT_EQ(FileReplaceCommit(&replace), 1);
    EXPECT_EQ(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_FALSE(FileExists(temporary));
  }
}

TEST(FileReplace, WritesInPiecesOfAnySize) {
  ScratchFolder folder;
  std::string target = folder.Path("target.txt");
  std::vector<unsigned char> expected;
  FileReplace replace;
  ASSERT_EQ(FileReplaceOpen(&replace, target.c_str(), 0), 1);
  for (size_t length : {static_cast<size_t>(1), static_cast<size_t>(FILE_REPLACE_BLOCK_SIZE - 1),
                        static_cast<size_t>(3 * FILE_REPLACE_BLOCK_SIZE), static_cast<size_t>(7)}) {
    std::vector<unsigned char> piece(length, static_cast<unsigned char>(length));
    ASSERT_EQ(FileReplaceWrite(&replace, piece.data(), piece.size()), 1);
    expected.insert(expected.end(), piece.begin(), piece.end());
  }
  ASSERT_EQ(FileReplaceCommit(&replace), 1);
  EXPECT_EQ(ReadFileBytes(target), expected);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"target.txt"});
}

// Whatever holds the first temporary names, a file or a folder, is skipped and left as it was.
TEST(FileReplace, TakenTemporaryNamesAreSkippedAndLeftAlone) {
  ScratchFolder folder;
  std::string target = folder.Path("target.txt");
  WriteFileBytes(folder.Path(TemporaryName(1)), OLD_BYTES);
  ASSERT_EQ(MakeFolder(folder.Path(TemporaryName(2))), 1);
  ASSERT_EQ(ReplaceWith(target, NEW_BYTES), 1);
  EXPECT_EQ(ReadFileBytes(target), NEW_BYTES);
  EXPECT_EQ(ReadFileBytes(folder.Path(TemporaryName(1))), OLD_BYTES);
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{TemporaryName(1), TemporaryName(2), "target.txt"}));
}

TEST(FileReplace, ExistingFilesAreKeptWhenAsked) {
  ScratchFolder folder;
  std::string target = folder.Write("target.txt", OLD_BYTES);
  EXPECT_EQ(ReplaceWith(target, NEW_BYTES, 1), 0);
  EXPECT_EQ(ReadFileBytes(target), OLD_BYTES);
  // One that appears while the new file is written is kept as well.
  std::string late = folder.Path("late.txt");
  FileReplace replace;
  ASSERT_EQ(FileReplaceOpen(&replace, late.c_str(), 1), 1);
  ASSERT_EQ(FileReplaceWrite(&replace, NEW_BYTES.data(), NEW_BYTES.size()), 1);
  WriteFileBytes(late, OLD_BYTES);
  EXPECT_EQ(FileReplaceCommit(&replace), 0);
  EXPECT_EQ(ReadFileBytes(late), OLD_BYTES);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"late.txt", "target.txt"}));
}

TEST(FileReplace, FolderAtTheTargetIsRefused) {
  ScratchFolder folder;
  std::string target = folder.Path("target.txt");
  ASSERT_EQ(MakeFolder(target), 1);
  EXPECT_EQ(ReplaceWith(target, NEW_BYTES), 0);
  EXPECT_EQ(FolderNames(target), std::vector<std::string>());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"target.txt"});
}

// Saves whose output path is near the path buffer's size (MAX_PATH under Windows, PATH_MAX
// elsewhere): the name composed fits, or the save is refused with the previous path kept; a save
// writes the exact output path or fails with the open error naming it, and nothing is written
// anywhere else.
TEST(FileReplacePaths, SavesNearThePathLimitLandOnlyWhereTheyBelong) {
  BmpLayout layout = {40, 3, 2, 24, 0, {}};
  BmpFixture fixture = BuildBmp(layout);
  std::vector<unsigned char> saved = ExpectedSave(layout, fixture, 0);
  ZBimage image;
  memset(&image, 0, sizeof image);
  ASSERT_EQ(ZBmake2(nullptr, &image, fixture.bytes.data(), fixture.bytes.size(), 0), 1);
  ScratchFolder folder;
  const char separator = folder.Path("")[folder.path.size()];
  // Folders of at most 100 bytes each, the deepest ending 30 bytes short of the limit (a folder
  // path under Windows may not come closer than 12).
  std::string deep = folder.path;
  std::vector<std::string> chain;
  while (deep.size() + 1 < PATH_BUFFER_SIZE - 30) {
    size_t length = PATH_BUFFER_SIZE - 30 - deep.size() - 1;
    if (length > 100) length = 100;
    deep += separator + std::string(length, 'd');
    ASSERT_EQ(MakeFolder(deep), 1) << deep.size();
    chain.push_back(deep);
  }
  for (size_t outputLength = PATH_BUFFER_SIZE - 20; outputLength <= PATH_BUFFER_SIZE + 10;
       outputLength++) {
    // deep + separator + name + ".BMP" is outputLength bytes.
    std::string name(outputLength - deep.size() - 1 - 4, 'n');
    std::string source = folder.Path(name + ".EGN");
    std::string previous = deep + separator + "old.BMP";
    char savePath[PATH_BUFFER_SIZE];
    strcpy(savePath, previous.c_str());
    int fits = outputLength < PATH_BUFFER_SIZE;
    ASSERT_EQ(MakeSaveName(savePath, source.c_str(), ".BMP", 1, 1), fits) << outputLength;
    if (!fits) {
      EXPECT_EQ(std::string(savePath), previous);
      continue;
    }
    std::string output = deep + separator + name + ".BMP";
    ASSERT_EQ(std::string(savePath), output);
    CaptureMessagesBegin();
    int written = ZBsave(nullptr, savePath, &image);
    std::vector<CapturedMessage> messages = CaptureMessagesTake();
    // The temporary name is no longer than the output's: every output that fits is saved.
    EXPECT_EQ(written, 1) << outputLength;
    EXPECT_TRUE(messages.empty()) << outputLength;
    if (written) {
      EXPECT_EQ(ReadFileBytes(output), saved) << outputLength;
      EXPECT_EQ(FolderNames(deep), std::vector<std::string>{name + ".BMP"});
      ASSERT_EQ(remove(output.c_str()), 0);
    }
    EXPECT_EQ(FolderNames(deep), std::vector<std::string>());
    for (size_t i = 0; i + 1 < chain.size(); i++) {
      EXPECT_EQ(FolderNames(chain[i]).size(), 1u) << chain[i];
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{chain[0].substr(folder.path.size() + 1)});
  }
  ZBfree(nullptr, &image);
}

#ifndef _WIN32
// What a hostile neighbour may plant at a name: a link to nothing, or to a file of someone's.
enum Plant { PLANT_NOTHING, PLANT_DANGLING_LINK, PLANT_LINK_TO_FILE };

const Plant PLANTS[] = {PLANT_NOTHING, PLANT_DANGLING_LINK, PLANT_LINK_TO_FILE};

// Plants plant at path, the links naming files in elsewhere (victim- + tag).
void PlantAt(const std::string& path, Plant plant, const ScratchFolder& elsewhere,
             const std::string& tag) {
  if (plant == PLANT_DANGLING_LINK) {
    ASSERT_EQ(symlink(elsewhere.Path("absent-" + tag).c_str(), path.c_str()), 0);
  } else if (plant == PLANT_LINK_TO_FILE) {
    std::string victim = elsewhere.Write("victim-" + tag, OLD_BYTES);
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
  }
}

int IsRegularFile(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Every victim still holds its bytes and no file was made where a dangling link pointed.
void ExpectElsewhereUntouched(const ScratchFolder& elsewhere) {
  for (const std::string& name : elsewhere.Names()) {
    EXPECT_EQ(name.compare(0, 7, "victim-"), 0) << "made through a link: " << name;
    EXPECT_EQ(ReadFileBytes(elsewhere.Path(name)), OLD_BYTES) << name;
  }
}

// Links at the first temporary names and at the target, in every combination, for FileReplace
// and for the viewer's Save alike: the target ends a regular file with the new bytes, and nothing
// a link names is made or changed.
TEST(FileReplaceLinks, PlantedLinksAreNeverWrittenThrough) {
  BmpLayout layout = {40, 5, 3, 24, 0, {}};
  BmpFixture fixture = BuildBmp(layout);
  std::vector<unsigned char> saved = ExpectedSave(layout, fixture, 0);
  for (int viaSave = 0; viaSave < 2; viaSave++) {
    for (Plant atTemporary : {PLANT_DANGLING_LINK, PLANT_LINK_TO_FILE}) {
      for (Plant atTarget : PLANTS) {
        ScratchFolder folder;
        ScratchFolder elsewhere;
        std::string target = folder.Path("target.txt");
        for (int attempt = 1; attempt <= 3; attempt++) {
          PlantAt(folder.Path(TemporaryName(attempt)), atTemporary, elsewhere,
                  "temp" + std::to_string(attempt));
        }
        PlantAt(target, atTarget, elsewhere, "target");
        std::string what = std::to_string(viaSave) + " " + std::to_string(atTemporary) + " " +
                           std::to_string(atTarget);
        if (viaSave) {
          ZBimage image;
          memset(&image, 0, sizeof image);
          ASSERT_EQ(ZBmake2(nullptr, &image, fixture.bytes.data(), fixture.bytes.size(), 0), 1);
          CaptureMessagesBegin();
          EXPECT_EQ(ZBsave(nullptr, target.c_str(), &image), 1) << what;
          EXPECT_EQ(CaptureMessagesTake().size(), 0u) << what;
          ZBfree(nullptr, &image);
          EXPECT_EQ(ReadFileBytes(target), saved) << what;
        } else {
          EXPECT_EQ(ReplaceWith(target, NEW_BYTES), 1) << what;
          EXPECT_EQ(ReadFileBytes(target), NEW_BYTES) << what;
        }
        EXPECT_TRUE(IsRegularFile(target)) << what;
        ExpectElsewhereUntouched(elsewhere);
        // The planted links stay as they were; no other name is left behind.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{TemporaryName(1), TemporaryName(2),
                                                            TemporaryName(3), "target.txt"}))
            << what;
      }
    }
  }
}

TEST(FileReplacePermissions, ReplacedFileKeepsItsBitsNewFileTakesTheUmask) {
  ScratchFolder folder;
  std::string target = folder.Write("target.txt", OLD_BYTES);
  for (mode_t mode :
       {static_cast<mode_t>(0640), static_cast<mode_t>(0604), static_cast<mode_t>(0755)}) {
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ASSERT_EQ(ReplaceWith(target, NEW_BYTES), 1);
    struct stat status;
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode);
  }
  mode_t mask = umask(027);
  std::string fresh = folder.Path("fresh.txt");
  ASSERT_EQ(ReplaceWith(fresh, NEW_BYTES), 1);
  umask(mask);
  struct stat status;
  ASSERT_EQ(stat(fresh.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, static_cast<mode_t>(0640));
}
#endif

}  // namespace
