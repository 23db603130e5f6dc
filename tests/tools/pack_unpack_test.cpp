// egntool pack and unpack end to end: exact inverses, the existing-output rule, and files that
// fail while the others go on.
#include <gtest/gtest.h>

#include <unistd.h>

#include "egn/pack/egn_pack.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/random_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/with_path.h"
#include "tests/tools/tool_run.h"

namespace {

// Drives egntool pack and unpack on files in scratch folders and checks exit status, error lines
// and the files left behind. The data makes a round trip, source to .EGN to .BMP, and must come
// back byte for byte; damaged EGN files are made by changing a good one or are written out by
// hand. A skipped output keeps status 0, a failed file gives 1 while its neighbours are still
// handled, and an unusable output folder gives 2. Because existing outputs are skipped without
// --force, runs that must write need a place with no earlier output.
TEST(EgntoolPackUnpack, UnpackGivesBackWhatWasPacked) {
  ScratchFolder folder;
  // Besides a picture these are 3000 random bytes, an empty file and a single byte: pack takes any
  // content, and a length of zero must survive the round trip too.
  const std::vector<std::vector<unsigned char>> inputs = {
      BuildBmp({40, 37, 21, 24, 0, {}}).bytes, RandomBytes(3000, 1), {}, {0x42}};
  std::vector<std::string> sources;
  for (size_t i = 0; i < inputs.size(); i++) {
    sources.push_back(folder.Path("in" + std::to_string(i) + ".bmp"));
    WriteFileBytes(sources.back(), inputs[i]);
  }
  const std::vector<std::vector<std::string>> packOptions = {
      {}, {"--set", "5"}, {"--set", "9", "--long"}, {"--long"}, {"--set", "auto"}, {"--best"}};
  for (const std::vector<std::string>& options : packOptions) {
    // The empty list is tested first because options[0] and back() must not be used on it.
    SCOPED_TRACE(options.empty() ? "default" : options[0] + " " + options.back());
    // New folders for each set of options: in a reused one the earlier outputs would be skipped
    // with status 0, and the comparison would look at the results of other options.
    ScratchFolder packed;
    ScratchFolder unpacked;
    // Quiet: three of the inputs are not pictures, which pack remarks on.
    std::vector<std::string> arguments = {"pack", "-q", "-o", packed.path};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), sources.begin(), sources.end());
    ToolRun run = RunEgntool(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    arguments = {"unpack", "-q", "-o", unpacked.path};
    for (size_t i = 0; i < inputs.size(); i++)
      arguments.push_back(packed.Path("in" + std::to_string(i) + ".EGN"));
    run = RunEgntool(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    for (size_t i = 0; i < inputs.size(); i++)
      EXPECT_EQ(ReadFileBytes(unpacked.Path("in" + std::to_string(i) + ".BMP")), inputs[i]);
    // The count shows that nothing beyond the wanted outputs, such as a temporary file, is left.
    EXPECT_EQ(FolderNames(unpacked.path).size(), inputs.size());
  }
}

TEST(EgntoolPackUnpack, OutputsGoBesideTheSourceByDefault) {
  ScratchFolder folder;
  // Not named .bmp: on Windows, where names are equal but for case, pic.v2.BMP would be that file.
  WriteFileBytes(folder.Path("pic.v2.bitmap"), BuildBmp({40, 5, 3, 24, 0, {}}).bytes);
  // Only the last extension is replaced, so pic.v2.bitmap gives pic.v2.EGN and not pic.EGN.
  ASSERT_EQ(RunEgntool({"pack", folder.Path("pic.v2.bitmap")}).status, 0);
  ASSERT_EQ(RunEgntool({"unpack", folder.Path("pic.v2.EGN")}).status, 0);
  // The names are listed in byte order, where capitals come before small letters: BMP, EGN,
  // bitmap.
  EXPECT_EQ(FolderNames(folder.path),
            (std::vector<std::string>{"pic.v2.BMP", "pic.v2.EGN", "pic.v2.bitmap"}));
  EXPECT_EQ(ReadFileBytes(folder.Path("pic.v2.BMP")), BuildBmp({40, 5, 3, 24, 0, {}}).bytes);
}

TEST(EgntoolPackUnpack, ExistingOutputIsLeftAloneWithoutForce) {
  ScratchFolder folder;
  WriteFileBytes(folder.Path("a.bmp"), BuildBmp({40, 8, 8, 24, 0, {}}).bytes);
  WriteFileBytes(folder.Path("b.bmp"), BuildBmp({40, 9, 9, 24, 0, {}}).bytes);
  const std::vector<unsigned char> keep = {'k', 'e', 'e', 'p'};
  WriteFileBytes(folder.Path("a.EGN"), keep);
  // a.bmp, whose output exists, comes first, so b.EGN appears only if the skip does not end the
  // run. With -v the closing count is expected as a second line.
  ToolRun run = RunEgntool({"pack", "-v", folder.Path("a.bmp"), folder.Path("b.bmp")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(
      TextLines(run.err),
      (std::vector<std::string>{"egntool: " + folder.Path("a.bmp") + ": " + folder.Path("a.EGN") +
                                    " exists; left alone (--force replaces it)",
                                "egntool: packed 1, failed 0, skipped 1: it exists; --force "
                                "replaces it"}));
  EXPECT_EQ(ReadFileBytes(folder.Path("a.EGN")), keep);
  EXPECT_TRUE(FileExists(folder.Path("b.EGN")));
  run = RunEgntool({"pack", "--force", folder.Path("a.bmp")});
  EXPECT_EQ(run.status, 0) << run.err;
  // Packing without --set must give the same bytes as EGN_SET_AUTO, so this also pins down the
  // default setting.
  EXPECT_EQ(ReadFileBytes(folder.Path("a.EGN")),
            PackedEgn(BuildBmp({40, 8, 8, 24, 0, {}}).bytes, EGN_SET_AUTO, 0));
}

struct BadFile {
  const char* name;
  std::vector<unsigned char> bytes;
  const char* message;  // %s stands for the path
};

TEST(EgntoolPackUnpack, EachRefusedFileGetsOneLineAndTheOthersGoOn) {
  std::vector<unsigned char> good = PackedEgn(BuildBmp({40, 6, 4, 24, 0, {}}).bytes, 0, 0);
  // Without its last byte the data ends early, while the header still gives the full expanded
  // size.
  std::vector<unsigned char> runOut(good.begin(), good.end() - 1);
  // In the short form with set 0 and type 0 the first byte is 0x7F; masking with 0x8F clears bits
  // 4 to 6 and leaves 0x0F, which reads as type 7.
  std::vector<unsigned char> type7 = good;
  type7[0] =
      static_cast<unsigned char>(type7[0] & 0x8F);  // stored complemented: type bits all ones
  // Here 0x7F & 0xF3 is 0x73. Its complement is 0x8C, whose low four bits are 12, a set that does
  // not exist.
  std::vector<unsigned char> set12 = good;
  set12[0] = static_cast<unsigned char>(set12[0] & 0xF3);  // complemented set 12
  const BadFile bad[] = {
      {"short.EGN",
       {0x7F, 0xFF, 0xFF},
       "%s is too short to be an EGN file; it is damaged or of another kind."},
      {"longshort.EGN",
       {0xFC, 0xFF, 0xFF, 0xFF, 0x00, 0x00},
       "%s is too short to be an EGN file; it is damaged or of another kind."},
      {"type7.EGN", type7, "%s is not support type(7)"},
      {"set12.EGN", set12, "%s names an unknown compression setting (12); the file is damaged."},
      {"runout.EGN", runOut,
       "%s ends before its picture is complete; the file is damaged or cut short."},
      {"huge.EGN",
       {0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF},
       "Memory allocation Error Not Enough Memory"},
  };
  for (const BadFile& b : bad) {
    SCOPED_TRACE(b.name);
    ScratchFolder folder;
    // Outputs go to a folder of their own so that its listing holds nothing but what unpack wrote.
    ScratchFolder out;
    WriteFileBytes(folder.Path("first.EGN"), good);
    WriteFileBytes(folder.Path(b.name), b.bytes);
    WriteFileBytes(folder.Path("last.EGN"), good);
    // The bad file stands between two good ones: first.BMP must outlast the failure and last.BMP
    // must still be made after it.
    ToolRun run = RunEgntool({"unpack", "-q", "-o", out.path, folder.Path("first.EGN"),
                              folder.Path(b.name), folder.Path("last.EGN")});
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> lines = TextLines(run.err);
    // Exactly one line: the good files say nothing under -q, and a refusal is not reported twice.
    ASSERT_EQ(lines.size(), 1u) << run.err;
    std::string path = folder.Path(b.name);
    EXPECT_EQ(lines[0], "egntool: " + path + ": " + WithPath(b.message, path));
    EXPECT_EQ(FolderNames(out.path), (std::vector<std::string>{"first.BMP", "last.BMP"}));
  }
}

TEST(EgntoolPackUnpack, MissingInputAndUnwritableOutputAreReported) {
  ScratchFolder folder;
  WriteFileBytes(folder.Path("a.bmp"), BuildBmp({40, 4, 4, 24, 0, {}}).bytes);
  WriteFileBytes(folder.Path("plain"), {1, 2, 3});
  ToolRun run = RunEgntool({"pack", folder.Path("missing.bmp"), folder.Path("a.bmp")});
  EXPECT_EQ(run.status, 1);
  // Only the path is looked for, as the rest of the message holds the system's own words.
  EXPECT_NE(run.err.find(folder.Path("missing.bmp")), std::string::npos) << run.err;
  EXPECT_TRUE(FileExists(folder.Path("a.EGN")));
  // An output folder that is a regular file: refused before anything is read.
  run = RunEgntool({"pack", "-q", "-o", folder.Path("plain"), folder.Path("a.bmp")});
  // A bad output folder is a usage error, 2, unlike the 1 given above for a file that failed.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(TextLines(run.err).size(), 1u) << run.err;
  // The regular file named as the folder must not be replaced or changed.
  EXPECT_EQ(ReadFileBytes(folder.Path("plain")), (std::vector<unsigned char>{1, 2, 3}));
}

// A file over the 4 GiB - 1 bytes an EGN header can give is refused from its length alone: the
// sparse file is never read, which under a 256 MiB address-space limit it could not be.
TEST(EgntoolPackUnpack, InputOverTheFormatsLargestIsRefusedBeforeItIsRead) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer reserves more address space than the limit: the refusal alone is checked.
  const std::string limit;
#else
  // So does Wine, to start egntool.exe at all.
  const std::string limit = EgntoolIsWindows() ? "" : "ulimit -v 262144; ";
#endif
  ScratchFolder folder;
  std::string source = folder.Path("huge.bmp");
  WriteFileBytes(source, {'B', 'M'});
  // Extends the two bytes to 4294967296, one more than the largest size allowed, without storing
  // the zeros where the file system keeps sparse files. The cast comes before the shift because
  // shifting a 32-bit int by 32 is undefined.
  ASSERT_EQ(truncate(source.c_str(), off_t{1} << 32), 0);
  // A shell is needed because ulimit is built into it and binds the programs it starts; it counts
  // in KiB, so 262144 is 256 MiB.
  ToolRun run = RunEgntoolShell(limit + "egntool pack -q '" + source + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "egntool: " + source + ": it is larger than an EGN file can hold (4 GiB - 1 bytes)\n");
  // The refusal comes without creating huge.EGN, not even an empty one.
  EXPECT_EQ(FolderNames(folder.path), std::vector<std::string>{"huge.bmp"});
}

}  // namespace
