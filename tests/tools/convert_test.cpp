// egntool convert end to end: EGN files packed from real pictures of every BMP kind give the
// exact BMP files the viewer's Save writes; bad files are refused with the system's message and
// leave no output.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/bmp_fixture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/with_path.h"
#include "tests/tools/tool_run.h"

namespace {

// Runs egntool convert on EGN files made in a scratch folder, then checks the exit status,
// standard error and the bytes left on disk. The wanted BMP bytes come from ExpectedSave, given a
// layout that is either known beforehand or read out of a BMP by ParseBmp. Three statuses are told
// apart: 0 when no file failed, 1 when a file failed though the others were still converted, and 2
// for a refused command line. Tests that write files make their own ScratchFolder, so leftovers of
// one cannot satisfy another.
struct PictureCase {
  const char* name;
  std::vector<std::string> convertArguments;  // ImageMagick's, before the output name
};

// The last argument of an entry must be the bare format prefix, because the test appends the
// output path to it: "BMP3:" becomes "BMP3:" followed by the path of rose24.source.bmp.
const PictureCase PICTURES[] = {
    {"rose24", {"rose:", "BMP3:"}},
    {"plasma24", {"-size", "33x17", "plasma:", "BMP3:"}},
    {"rose24_v5", {"rose:", "-type", "truecolor", "BMP:"}},
    {"rose8", {"rose:", "-type", "palette", "-compress", "none", "BMP3:"}},
    {"logo4",
     {"logo:", "-resize", "41x23", "-colors", "16", "-type", "palette", "-compress", "none",
      "BMP3:"}},
    {"rose565", {"rose:", "-define", "bmp:subtype=RGB565", "BMP:"}},
    {"rose555", {"rose:", "-define", "bmp:subtype=RGB555", "BMP:"}},
    {"rose32", {"rose:", "-alpha", "set", "-define", "bmp:subtype=ARGB8888", "BMP:"}},
};

std::vector<unsigned char> Expected(const std::vector<unsigned char>& bmp) {
  BmpLayout layout;
  // ParseBmp fills layout besides returning the fixture, so it has to run before ExpectedSave,
  // which takes both.
  BmpFixture fixture = ParseBmp(bmp, &layout);
  return ExpectedSave(layout, fixture, 0);
}

TEST(Convert, RealPicturesOfEveryKind) {
  ScratchFolder folder;
  std::vector<std::string> egnFiles;
  std::vector<std::vector<unsigned char>> expected;
  // Counts files across both loops so that the compression settings rotate: the eight pictures
  // take sets 0 to 7, the later kinds go on from 8, and % 10 wraps to 0 after 9.
  int set = 0;
  for (const PictureCase& picture : PICTURES) {
    std::vector<std::string> arguments = picture.convertArguments;
    // With ".source" in its name the input stays distinct from the output rose24.BMP even where
    // file names are compared without regard to case.
    std::string bmpPath = folder.Path(std::string(picture.name) + ".source.bmp");
    arguments.back() += bmpPath;
    ASSERT_EQ(RunProgram("convert", arguments, "").status, 0) << picture.name;
    std::vector<unsigned char> bmp = ReadFileBytes(bmpPath);
    egnFiles.push_back(folder.Path(std::string(picture.name) + ".egn"));
    WriteFileBytes(egnFiles.back(), PackedEgn(bmp, set++ % 10, 0));
    expected.push_back(Expected(bmp));
  }
  // Kinds ImageMagick does not write: 2 bits per pixel, rows stored top-down.
  for (const char* kind : {"bits2_w5", "bits24_w1_topdown", "bits16_555_v4_topdown"}) {
    // A true result skips this kind alone. egnFiles and expected grow together, so their indexes
    // still match after a skip.
    if (std::string(kind) == "bits2_w5" && NotOnWindows(kind, WINDOWS_NO_TWO_BITS)) continue;
    for (const BmpCase& c : BMP_KINDS) {
      if (std::string(c.name) != kind) continue;
      BmpFixture fixture = BuildBmp(c.layout);
      egnFiles.push_back(folder.Path(std::string(kind) + ".egn"));
      WriteFileBytes(egnFiles.back(), PackedEgn(fixture.bytes, set++ % 10, 0));
      expected.push_back(ExpectedSave(c.layout, fixture, 0));
    }
  }
  // All the files go through one run, which also shows that nothing carries over from one file to
  // the next, whatever its kind or set.
  std::vector<std::string> arguments = {"convert", "-q"};
  arguments.insert(arguments.end(), egnFiles.begin(), egnFiles.end());
  ToolRun run = RunEgntool(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (size_t i = 0; i < egnFiles.size(); i++) {
    // Drops the four characters of ".egn" and adds the new extension: rose24.egn gives rose24.BMP.
    std::string output = egnFiles[i].substr(0, egnFiles[i].size() - 4) + ".BMP";
    EXPECT_EQ(ReadFileBytes(output), expected[i]) << output;
  }
}

struct BadFile {
  const char* name;
  std::vector<unsigned char> bytes;
  const char* message;  // %s stands for the path
};

std::vector<unsigned char> NotBmp() {
  std::vector<unsigned char> bmp = BuildBmp({40, 3, 2, 24, 0, {}}).bytes;
  // Spoils the first signature byte before packing, so the EGN data itself is sound and expands
  // fully; the refusal can only come from the look at the expanded bytes.
  bmp[0] = 'X';
  return PackedEgn(bmp, 0, 0);
}

std::vector<unsigned char> CutShort() {
  std::vector<unsigned char> egn = PackedEgn(BuildBmp({40, 5, 5, 24, 0, {}}).bytes, 0, 0);
  // The header still promises the whole picture, 134 bytes for 5x5 at 24 bits (54 of headers and
  // five rows of 16), but the packed data now stops one byte early.
  egn.pop_back();
  return egn;
}

TEST(Convert, BadFilesAreRefusedAndLeaveNoOutput) {
  ScratchFolder folder;
  // The order matters: error lines are matched to these entries by index, and the counts 6 and 7
  // below have to change with the number of entries.
  const BadFile bad[] = {
      {"type3.egn", {0x4F, 0xFF, 0xFF, 0xF4, 0xC0, 0x41, 0x42}, "%s is not support type(3)"},
      {"short.egn",
       {0x7F, 0xFF},
       "%s is too short to be an EGN file; it is damaged or of another kind."},
      {"set12.egn",
       {0x73, 0xFF, 0xFF, 0xF4, 0xFF},
       "%s names an unknown compression setting (12); the file is damaged."},
      {"huge.egn",
       {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0},
       "Memory allocation Error Not Enough Memory"},
      {"cut.egn", CutShort(),
       "%s ends before its picture is complete; the file is damaged or cut short."},
      {"notbmp.egn", NotBmp(), "Not support file (in ZBmake2)"},
  };
  std::vector<std::string> arguments = {"convert"};
  for (const BadFile& file : bad) {
    WriteFileBytes(folder.Path(file.name), file.bytes);
    arguments.push_back(folder.Path(file.name));
  }
  // Placed after the bad files, this one is converted only if the run goes on past each refusal;
  // the missing file after it must still be reported.
  std::string good = folder.Path("good.egn");
  WriteFileBytes(good, PackedEgn(BuildBmp({40, 4, 3, 24, 0, {}}).bytes, 2, 0));
  arguments.push_back(good);
  arguments.push_back(folder.Path("missing.egn"));

  ToolRun run = RunEgntool(arguments);
  EXPECT_EQ(run.status, 1);
  std::vector<std::string> lines = TextLines(run.err);
  // Six bad files and the missing one make seven lines. More are allowed, as the run is not quiet,
  // but fewer would make the indexing below read past the end.
  ASSERT_GE(lines.size(), 7u) << run.err;
  for (size_t i = 0; i < 6; i++) {
    std::string path = folder.Path(bad[i].name);
    EXPECT_EQ(lines[i], "egntool: " + path + ": " + WithPath(bad[i].message, path));
  }
  std::string missing = folder.Path("missing.egn");
  EXPECT_EQ(lines[6], "egntool: " + missing + ": File Not Found : at open " + missing + " : " +
                          SystemWords("No such file or directory", ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(ReadFileBytes(folder.Path("good.BMP")),
            Expected(BuildBmp({40, 4, 3, 24, 0, {}}).bytes));
  std::vector<std::string> names = FolderNames(folder.path);
  for (const std::string& name : names) {
    // Besides the inputs only good.BMP may exist, so a partial or temporary file fails here too.
    // The size test comes first because size() - 4 would wrap around for a shorter name and make
    // substr throw.
    EXPECT_TRUE(name == "good.BMP" || (name.size() > 4 && name.substr(name.size() - 4) == ".egn"))
        << name;
  }
}

TEST(Convert, ExistingOutputNeedsForceAndOutputFolder) {
  ScratchFolder folder;
  std::string source = folder.Path("pic.egn");
  WriteFileBytes(source, PackedEgn(BuildBmp({40, 6, 2, 24, 0, {}}).bytes, 4, 0));
  // Three bytes that are no BMP, so that any write to the file shows in the comparison.
  WriteFileBytes(folder.Path("pic.BMP"), {1, 2, 3});
  ToolRun kept = RunEgntool({"convert", "-q", source});
  // Leaving an existing output alone does not count as a failure.
  EXPECT_EQ(kept.status, 0);
  EXPECT_EQ(ReadFileBytes(folder.Path("pic.BMP")), (std::vector<unsigned char>{1, 2, 3}));
  ToolRun forced = RunEgntool({"convert", "-q", "--force", source});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(ReadFileBytes(folder.Path("pic.BMP")), Expected(BuildBmp({40, 6, 2, 24, 0, {}}).bytes));

  std::string outDir = folder.Path("out");
  ASSERT_EQ(MakeFolder(outDir), 1);
  // No --force is needed: pic.BMP exists beside the source by now, but only the output folder's
  // own content counts, and that is empty.
  ToolRun elsewhere = RunEgntool({"convert", "-q", "-o", outDir, source});
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
  EXPECT_EQ(ReadFileBytes(outDir + "/pic.BMP"), Expected(BuildBmp({40, 6, 2, 24, 0, {}}).bytes));
  EXPECT_EQ(FolderNames(outDir), (std::vector<std::string>{"pic.BMP"}));
}

TEST(Convert, UnwritableOutputGivesTheOpenError) {
  ScratchFolder folder;
  std::string source = folder.Path("pic.egn");
  WriteFileBytes(source, PackedEgn(BuildBmp({40, 2, 2, 24, 0, {}}).bytes, 0, 0));
  // A folder in the output's place is never replaced, not even with --force.
  std::string target = folder.Path("pic.BMP");
  ASSERT_EQ(MakeFolder(target), 1);
  ToolRun run = RunEgntool({"convert", "--force", source});
  EXPECT_EQ(run.status, 1);
  // at(0) throws when nothing was written to standard error, which fails the test instead of
  // reading an element that is not there.
  EXPECT_EQ(TextLines(run.err).at(0),
            "egntool: " + source + ": File Not Found : at open write file [" + target +
                "] : " + SystemWords("Is a directory", ERROR_ACCESS_DENIED));
  // The folder is still there and still empty, so nothing was written inside it either.
  EXPECT_EQ(FolderNames(target), std::vector<std::string>());
}

// An output folder that is missing or not a folder is bad usage, found before any file is read.
TEST(Convert, OutputFolderMissingOrNotAFolderIsBadUsage) {
  ScratchFolder folder;
  std::string source = folder.Path("pic.egn");
  WriteFileBytes(source, PackedEgn(BuildBmp({40, 2, 2, 24, 0, {}}).bytes, 0, 0));
  std::string plain = folder.Path("plain");
  WriteFileBytes(plain, {0});
  const struct {
    std::string dir;
    std::string reason;
  } cases[] = {
      {plain, SystemWords("Not a directory", ERROR_DIRECTORY)},
      {folder.Path("missing"), SystemWords("No such file or directory", ERROR_FILE_NOT_FOUND)},
      {plain + "/sub", SystemWords("Not a directory", ERROR_PATH_NOT_FOUND)}};
  for (const auto& c : cases) {
    // absent.egn does not exist and would add an error line of its own if it were tried; the exact
    // comparison of standard error below shows it was not.
    ToolRun run = RunEgntool({"convert", "-o", c.dir, source, folder.Path("absent.egn")});
    EXPECT_EQ(run.status, 2) << c.dir;
    EXPECT_EQ(run.err, "egntool: -o " + c.dir + ": " + c.reason + "\n");
  }
  // Neither an output nor the folder "missing" was created by the refused runs.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"pic.egn", "plain"}));
}

TEST(Convert, NoFilesIsBadUsage) { EXPECT_EQ(RunEgntool({"convert"}).status, 2); }

}  // namespace
