// egntool's batches end to end: skipped and refused files with the summary, outputs that would
// fall on inputs, worker processes giving what one process gives, standard input and output,
// the progress line on a terminal, and pack's remark on pictures the viewer refuses.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/bmp_fixture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/tool_run.h"

namespace {

std::vector<unsigned char> GoodEgn(int32_t width) {
  return PackedEgn(BuildBmp({40, width, 3, 24, 0, {}}).bytes, 0, 0);
}

const std::vector<unsigned char> KEEP = {'k', 'e', 'e', 'p'};

struct SkipCase {
  const char* name;
  std::vector<std::string> options;
  std::vector<std::string> lines;  // %d stands for the folder
  int status;
};

std::string InFolder(std::string text, const std::string& folder) {
  for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d"))
    text.replace(at, 2, folder);
  return text;
}

TEST(Batch, SkippedAndFailedFilesAndTheSummary) {
  const SkipCase cases[] = {
      // Skipped files are one count in the summary, so that the failures stand out; -v names
      // each.
      {"two_skipped",
       {"%d/a.egn", "%d/b.egn"},
       {"egntool: converted 0, failed 0, skipped 2: they exist; --force replaces them"},
       0},
      {"two_skipped_verbose",
       {"-v", "%d/a.egn", "%d/b.egn"},
       {"egntool: %d/a.egn: %d/a.BMP exists; left alone (--force replaces it)",
        "egntool: %d/b.egn: %d/b.BMP exists; left alone (--force replaces it)",
        "egntool: converted 0, failed 0, skipped 2: they exist; --force replaces them"},
       0},
      {"skipped_done_failed",
       {"%d/a.egn", "%d/c.egn", "%d/bad.egn"},
       {"egntool: %d/bad.egn: %d/bad.egn is too short to be an EGN file; it is damaged or of "
        "another kind.",
        "egntool: converted 1, failed 1, skipped 1: it exists; --force replaces it"},
       1},
      {"quiet", {"-q", "%d/a.egn", "%d/c.egn"}, {}, 0},
      {"quiet_keeps_failures",
       {"-q", "%d/a.egn", "%d/bad.egn"},
       {"egntool: %d/bad.egn: %d/bad.egn is too short to be an EGN file; it is damaged or of "
        "another kind."},
       1},
      {"one_file_no_summary", {"%d/c.egn"}, {}, 0},
      {"one_file_skipped",
       {"%d/a.egn"},
       {"egntool: converted 0, failed 0, skipped 1: it exists; --force replaces it"},
       0},
      {"forced",
       {"--force", "%d/a.egn", "%d/b.egn"},
       {"egntool: converted 2, skipped 0, failed 0"},
       0},
      {"forced_short",
       {"-f", "%d/a.egn", "%d/b.egn"},
       {"egntool: converted 2, skipped 0, failed 0"},
       0},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    for (const char* name : {"a", "b", "c"}) folder.Write(std::string(name) + ".egn", GoodEgn(3));
    folder.Write("bad.egn", {0x7F, 0xFF});
    folder.Write("a.BMP", KEEP);
    folder.Write("b.BMP", KEEP);
    std::vector<std::string> arguments = {"convert"};
    for (const std::string& option : c.options) arguments.push_back(InFolder(option, folder.path));
    ToolRun run = RunEgntool(arguments);
    EXPECT_EQ(run.status, c.status);
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) expected.push_back(InFolder(line, folder.path));
    EXPECT_EQ(TextLines(run.err), expected);
    int forced = c.options[0] == "--force" || c.options[0] == "-f";
    EXPECT_EQ(ReadFileBytes(folder.Path("a.BMP")) == KEEP, !forced);
  }
}

struct InputCase {
  const char* name;
  std::vector<std::string> arguments;  // %d stands for the folder
  std::string line;                    // the refusal
};

TEST(Batch, AnOutputIsNeverAnInputOrAnEarlierOutput) {
  const InputCase cases[] = {
      {"pack_over_itself",
       {"pack", "--force", "%d/r.EGN"},
       "egntool: %d/r.EGN: %d/r.EGN is one of this run's input files; left alone"},
      {"convert_source_named_bmp",
       {"convert", "--force", "%d/x.BMP"},
       "egntool: %d/x.BMP: %d/x.BMP is one of this run's input files; left alone"},
      {"same_name_two_folders",
       {"convert", "--force", "-o", "%d/out", "%d/a/pic.EGN", "%d/b/pic.EGN"},
       "egntool: %d/b/pic.EGN: %d/out/pic.BMP is the output of %d/a/pic.EGN; left alone"},
      {"same_folder_spelled_twice",
       {"unpack", "--force", "%d/a/pic.EGN", "%d/a/../a//pic.EGN"},
       "egntool: %d/a/../a//pic.EGN: %d/a/../a//pic.BMP is the output of %d/a/pic.EGN; left "
       "alone"},
      {"output_is_a_later_input",
       {"convert", "--force", "%d/x.EGN", "%d/x.BMP"},
       "egntool: %d/x.EGN: %d/x.BMP is one of this run's input files; left alone"},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    MakeFolder(folder.Path("a"));
    MakeFolder(folder.Path("b"));
    MakeFolder(folder.Path("out"));
    const char* names[] = {"r.EGN", "x.BMP", "x.EGN", "a/pic.EGN", "b/pic.EGN"};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; i++) {
      folder.Write(names[i], GoodEgn(static_cast<int32_t>(i) + 2));
    }
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
      arguments.push_back(InFolder(argument, folder.path));
    ToolRun run = RunEgntool(arguments);
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(TextLines(run.err).empty());
    EXPECT_EQ(TextLines(run.err)[0], InFolder(c.line, folder.path));
    for (size_t i = 0; i < sizeof names / sizeof names[0]; i++) {
      EXPECT_EQ(ReadFileBytes(folder.Path(names[i])), GoodEgn(static_cast<int32_t>(i) + 2))
          << names[i];
    }
  }
  // The first of two files with one output name is written.
  ScratchFolder folder;
  MakeFolder(folder.Path("a"));
  MakeFolder(folder.Path("b"));
  folder.Write("a/pic.EGN", GoodEgn(2));
  folder.Write("b/pic.EGN", GoodEgn(7));
  RunEgntool({"unpack", "-o", folder.path, folder.Path("a/pic.EGN"), folder.Path("b/pic.EGN")});
  EXPECT_EQ(ReadFileBytes(folder.Path("pic.BMP")), BuildBmp({40, 2, 3, 24, 0, {}}).bytes);
}

// Every file in folder, by name, with its bytes.
std::vector<std::pair<std::string, std::vector<unsigned char>>> FolderFiles(
    const std::string& folder) {
  std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
  for (const std::string& name : FolderNames(folder))
    files.push_back({name, ReadFileBytes(folder + "/" + name)});
  return files;
}

TEST(Batch, WorkersGiveWhatOneProcessGives) {
  ScratchFolder folder;
  std::vector<std::string> files;
  for (int i = 0; i < 40; i++) {
    std::string name = "p" + std::to_string(i) + ".egn";
    if (i % 7 == 3) {
      folder.Write(name, {0x4F, 0xFF, 0xFF, 0xF4, 0xC0});  // a type the loader refuses
    } else if (i % 11 == 5) {
      folder.Write(name, {0x7F});  // cut short
    } else {
      const BmpCase& kind = BMP_KINDS[static_cast<size_t>(i) % 20];
      folder.Write(name, PackedEgn(BuildBmp(kind.layout).bytes, i % 10, 0));
    }
    files.push_back(folder.Path(name));
  }
  files.push_back(folder.Path("missing.egn"));
  files.push_back(folder.Path("p1.egn"));  // given twice
  for (const char* to : {"bmp", "png"}) {
    SCOPED_TRACE(to);
    std::vector<std::string> outputs;
    std::vector<ToolRun> runs;
    for (const char* jobs : {"1", "8"}) {
      std::string out = folder.Path(std::string(to) + jobs);
      MakeFolder(out);
      // An existing output to skip.
      WriteFileBytes(out + "/p2." + (std::string(to) == "png" ? "png" : "BMP"), KEEP);
      std::vector<std::string> arguments = {"convert", "-j", jobs, "--to", to, "-o", out};
      arguments.insert(arguments.end(), files.begin(), files.end());
      runs.push_back(RunEgntool(arguments));
      outputs.push_back(out);
    }
    EXPECT_EQ(runs[0].status, 1);
    EXPECT_EQ(runs[1].status, runs[0].status);
    std::string err8 = runs[1].err;
    for (size_t at = err8.find("/" + std::string(to) + "8/"); at != std::string::npos;
         at = err8.find("/" + std::string(to) + "8/"))
      err8.replace(at, 2 + strlen(to), "/" + std::string(to) + "1");
    EXPECT_EQ(err8, runs[0].err);
    EXPECT_GT(TextLines(runs[0].err).size(), 8u) << runs[0].err;
    EXPECT_TRUE(FolderFiles(outputs[0]) == FolderFiles(outputs[1]));
    EXPECT_GT(FolderNames(outputs[0]).size(), 25u);
  }
}

TEST(Batch, StandardInputAndOutput) {
  ScratchFolder folder;
  BmpLayout layout = {40, 7, 5, 8, 0, {}};
  BmpFixture fixture = BuildBmp(layout);
  std::vector<unsigned char> bmp = fixture.bytes;
  std::string egn = folder.Write("a.EGN", PackedEgn(bmp, 3, 0));
  std::string bmpPath = folder.Write("a.bmp", bmp);
  std::string savedPath = folder.Write("saved.bmp", ExpectedSave(layout, fixture, 0));
  ToolRun roundTrip = RunEgntoolShell("egntool unpack -c - < '" + egn +
                                      "' | egntool pack --set 3 -c - | cmp - '" + egn + "'");
  EXPECT_EQ(roundTrip.status, 0) << roundTrip.out << roundTrip.err;
  EXPECT_EQ(roundTrip.err, "");

  ToolRun png =
      RunEgntoolShell("egntool convert --to png -c '" + egn + "' > '" + folder.Path("c.png") +
                      "' && egntool convert --to png '" + egn + "' && cmp '" +
                      folder.Path("c.png") + "' '" + folder.Path("a.png") + "'");
  EXPECT_EQ(png.status, 0) << png.err;
  ToolRun bmpOut = RunEgntoolShell("egntool convert - < '" + egn + "' | cmp - '" + savedPath + "'");
  EXPECT_EQ(bmpOut.status, 0) << bmpOut.err;

  struct Case {
    std::string command, err;
    int status;
  };
  const Case cases[] = {
      {"printf 'xy' | egntool unpack -",
       "egntool: (standard input): (standard input) is too short to be an EGN file; it is "
       "damaged or of another kind.\n",
       1},
      {"printf 'xy' | egntool convert -c -",
       "egntool: (standard input): (standard input) is too short to be an EGN file; it is "
       "damaged or of another kind.\n",
       1},
      {"egntool unpack -c '" + egn + "' '" + egn + "'",
       "egntool: --stdout writes one output: give one file\n", 2},
      {"egntool pack - '" + bmpPath + "' < '" + bmpPath + "'",
       "egntool: - (standard input) can only be the one file\n", 2},
      {"egntool info - < '" + folder.path + "'",
       "egntool: cannot read standard input: " +
           SystemWords("Is a directory", ERROR_INVALID_FUNCTION) + "\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ToolRun run = RunEgntoolShell(c.command + " > /dev/null");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(FolderNames(folder.path),
            (std::vector<std::string>{"a.EGN", "a.bmp", "a.png", "c.png", "saved.bmp"}));
  // A terminal is never written binary data.
  ToolRun terminal = RunProgram(
      "script",
      {"-qec", "stty cols 300; " + EgntoolShellWords() + " unpack -c '" + egn + "'", "/dev/null"},
      "");
  terminal.out = TerminalText(terminal.out);
  EXPECT_NE(terminal.status, 0);
  EXPECT_NE(terminal.out.find("egntool: refusing to write to a terminal"), std::string::npos)
      << terminal.out;
  EXPECT_EQ(terminal.out.find("BM"), std::string::npos);
}

// What a terminal shows of text: each line as the carriage returns and erasures leave it.
std::vector<std::string> TerminalRows(const std::string& text, std::vector<std::string>* drawn) {
  std::vector<std::string> rows(1);
  for (size_t i = 0; i < text.size(); i++) {
    if (text.compare(i, 4, "\r\033[K") == 0) {
      if (!rows.back().empty()) drawn->push_back(rows.back());
      rows.back().clear();
      i += 3;
    } else if (text[i] == '\r') {
      continue;
    } else if (text[i] == '\n') {
      rows.emplace_back();
    } else {
      rows.back() += text[i];
    }
  }
  return rows;
}

// The terminal columns of UTF-8 text whose characters are all one or two columns wide.
size_t Columns(const std::string& text) {
  size_t columns = 0;
  for (size_t i = 0; i < text.size(); i++) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;
    columns += byte >= 0xE0 ? 2 : 1;
  }
  return columns;
}

// convert -j 2 of files into folder on a terminal of columns columns; what the terminal was sent.
ToolRun ConvertOnTerminal(int columns, const std::string& folder,
                          const std::vector<std::string>& files) {
  std::string command = "stty cols " + std::to_string(columns) + "; " + EgntoolShellWords() +
                        " convert -j 2 -o '" + folder + "'";
  for (const std::string& file : files) command += " '" + file + "'";
  return RunProgram("script", {"-qec", command, "/dev/null"}, "");
}

TEST(Batch, ProgressLineFitsTheTerminal) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "Wine's console draws its screen on a terminal itself, and shows a "
                    "program's terminal sequences there as text: the line cannot be told";
  }
  ScratchFolder folder;
  std::string deep = folder.path;
  for (const char* part : {"/a-rather-long-folder-name", "/写真のフォルダー", "/and-one-more"}) {
    deep += part;
    ASSERT_EQ(MakeFolder(deep), 1);
  }
  std::vector<std::string> files;
  for (int i = 0; i < 6; i++) {
    files.push_back(deep + "/画像" + std::to_string(i) + "-picture.EGN");
    WriteFileBytes(files.back(), GoodEgn(2 + i));
  }
  ToolRun run = ConvertOnTerminal(50, folder.path, files);
  EXPECT_EQ(run.status, 0) << run.out;
  std::vector<std::string> drawn;
  std::vector<std::string> rows = TerminalRows(run.out, &drawn);
  ASSERT_GE(drawn.size(), 5u) << run.out;
  for (const std::string& line : drawn) {
    EXPECT_LE(Columns(line), 49u) << line;
    EXPECT_EQ(line.compare(0, 10, "egntool: ["), 0) << line;
    EXPECT_NE(line.find("/6] "), std::string::npos) << line;
    EXPECT_NE(line.find("..."), std::string::npos) << line;
    EXPECT_NE(line.find("-picture.EGN"), std::string::npos) << line;
    // Never a part of a character: valid UTF-8 throughout.
    EXPECT_EQ(RunProgram("iconv", {"-f", "UTF-8", "-t", "UTF-8"}, line).status, 0) << line;
  }
  // The summary takes the progress line's place.
  rows.erase(std::remove(rows.begin(), rows.end(), std::string()), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"egntool: converted 6, skipped 0, failed 0"}));
}

// Names with control characters and stray bytes, and names in other scripts, with what a terminal
// must be given of them.
struct ShownName {
  std::string name;
  std::string shown;
};

const ShownName SHOWN_NAMES[] = {
    {"new\nline", "new?line"},
    {"esc\x1b[31mred\x1b]0;t\a", "esc?[31mred?]0;t?"},
    {"bad\xff\xfe", "bad??"},
    {"csi\xc2\x9b"
     "2J",
     "csi?2J"},
    {"café", "café"},
    {"한글", "한글"},
    {"日本語", "日本語"},
};

// No byte of text below space but its line ends, and no ESC but those of the progress line's own
// "\r\033[K".
int OnlyItsOwnControls(const std::string& text) {
  size_t escapes = 0, own = 0;
  for (size_t i = 0; i < text.size(); i++) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == 0x1B) escapes++;
    if (text.compare(i, 4, "\r\033[K") == 0) own++;
    if ((byte < 0x20 && byte != '\n' && byte != '\r' && byte != 0x1B) || byte == 0x7F) return 0;
  }
  return escapes == own;
}

// Every line that names a file, on standard error, standard output and the progress line, shows
// its control characters and stray bytes as '?' and keeps é, 한글 and 日本語: one line a file.
TEST(Batch, NamesAreShownWithoutTheirControlCharacters) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "Windows file names hold no control character and no byte that is no "
                    "character, and Wine's console draws the progress line itself: the base "
                    "tests show the names as egntool.exe shows them";
  }
  ScratchFolder folder;
  std::vector<std::string> good, bad, goodShown, badShown;
  for (const ShownName& n : SHOWN_NAMES) {
    good.push_back(folder.Path(n.name + ".EGN"));
    goodShown.push_back(folder.Path(n.shown + ".EGN"));
    bad.push_back(folder.Path(n.name + "-cut.EGN"));
    badShown.push_back(folder.Path(n.shown + "-cut.EGN"));
    ASSERT_EQ(WriteFileBytes(good.back(), GoodEgn(3)), 1);
    ASSERT_EQ(WriteFileBytes(bad.back(), {0x7F, 0xFF}), 1);
  }
  size_t count = good.size();
  std::vector<std::string> arguments = {"unpack", "-f"};
  arguments.insert(arguments.end(), bad.begin(), bad.end());
  ToolRun failed = RunEgntool(arguments);
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(OnlyItsOwnControls(failed.err)) << failed.err;
  std::vector<std::string> lines = TextLines(failed.err);
  ASSERT_EQ(lines.size(), count + 1) << failed.err;
  for (size_t i = 0; i < count; i++) {
    // The reason names the file too.
    EXPECT_EQ(lines[i], "egntool: " + badShown[i] + ": " + badShown[i] +
                            " is too short to be an EGN file; it is damaged or of another kind.");
  }
  arguments = {"info"};
  arguments.insert(arguments.end(), good.begin(), good.end());
  ToolRun info = RunEgntool(arguments);
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_TRUE(OnlyItsOwnControls(info.out)) << info.out;
  lines = TextLines(info.out);
  ASSERT_EQ(lines.size(), count) << info.out;
  for (size_t i = 0; i < count; i++) EXPECT_EQ(lines[i].find(goodShown[i] + ": short form"), 0u);
  ToolRun progress = ConvertOnTerminal(300, folder.path, good);
  EXPECT_EQ(progress.status, 0) << progress.out;
  EXPECT_TRUE(OnlyItsOwnControls(progress.out)) << progress.out;
  std::vector<std::string> drawn;
  std::vector<std::string> rows = TerminalRows(progress.out, &drawn);
  ASSERT_EQ(drawn.size(), count) << progress.out;
  for (size_t i = 0; i < count; i++) {
    EXPECT_EQ(drawn[i], "egntool: [" + std::to_string(i + 1) + "/" + std::to_string(count) + "] " +
                            goodShown[i]);
  }
  ToolRun usage = RunEgntool({"conv\x1b[2Jert"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.find("egntool: unknown subcommand 'conv?[2Jert'\n"), 0u) << usage.err;
}

struct PackCase {
  const char* name;
  std::vector<std::string> magick;  // ImageMagick's arguments before the output; empty: not BMP
  const char* remark;               // after "packed, but the viewer will not show it: "
};

TEST(Batch, PackRemarksOnPicturesTheViewerRefuses) {
  const PackCase cases[] = {
      {"one_bit", {"rose:", "-monochrome", "BMP3:"}, "Not Support Type (in ZBmake2)"},
      {"os2", {"rose:", "BMP2:"}, "Headder Error (in ZBmake2)"},
      {"text", {}, "Not support file (in ZBmake2)"},
      {"palette", {"rose:", "-type", "palette", "BMP3:"}, nullptr},
      {"rgb", {"rose:", "BMP3:"}, nullptr},
  };
  for (int quiet = 0; quiet < 2; quiet++) {
    for (const PackCase& c : cases) {
      SCOPED_TRACE(c.name);
      ScratchFolder folder;
      std::string source = folder.Path(std::string(c.name) + ".bmp");
      if (c.magick.empty()) {
        WriteFileText(source, "not a picture\n");
      } else {
        std::vector<std::string> arguments = c.magick;
        arguments.back() += source;
        ASSERT_EQ(RunProgram("convert", arguments, "").status, 0);
      }
      ToolRun run = quiet ? RunEgntool({"pack", "-q", source}) : RunEgntool({"pack", source});
      EXPECT_EQ(run.status, 0);
      std::string expected = c.remark && !quiet ? "egntool: " + source +
                                                      ": packed, but the viewer will not show "
                                                      "it: " +
                                                      c.remark + "\n"
                                                : "";
      EXPECT_EQ(run.err, expected);
      EXPECT_EQ(ReadFileBytes(folder.Path(std::string(c.name) + ".EGN")),
                PackedEgn(ReadFileBytes(source), 0, 0));
    }
  }
}

// Usage faults are named before any file is read.
TEST(Batch, UsageFaultsAreNamed) {
  ScratchFolder folder;
  std::string egn = folder.Write("a.egn", GoodEgn(3));
  std::string plain = folder.Write("plain", {0});
  ToolRun unknown = RunEgntool({"frobnicate", "x"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(TextLines(unknown.err).at(0), "egntool: unknown subcommand 'frobnicate'");
  EXPECT_NE(unknown.err.find("Usage"), std::string::npos);
  // An output folder that is not one.
  ToolRun notFolder = RunEgntool({"convert", "-o", plain, egn});
  EXPECT_EQ(notFolder.status, 2);
  EXPECT_EQ(notFolder.err,
            "egntool: -o " + plain + ": " + SystemWords("Not a directory", ERROR_DIRECTORY) + "\n");
}

// A subcommand as it is run on one file, and what it writes from a.egn (or b.bmp for pack).
struct Subcommand {
  const char* name;
  std::vector<std::string> arguments;
  const char* input;   // the good input in the folder
  const char* output;  // its output's name; null for info
};

const Subcommand SUBCOMMANDS[] = {
    {"convert bmp", {"convert"}, "a.egn", "a.BMP"},
    {"convert png", {"convert", "--to", "png"}, "a.egn", "a.png"},
    {"unpack", {"unpack"}, "a.egn", "a.BMP"},
    {"info", {"info"}, "a.egn", nullptr},
    {"pack", {"pack"}, "b.bmp", "b.EGN"},
};

// One failure reads the same in every subcommand, and the same as in the viewer's boxes: the
// system's text naming the file, then the system's reason.
TEST(Batch, EachFailureHasOneWordingInEverySubcommand) {
  ScratchFolder folder;
  folder.Write("a.egn", GoodEgn(3));
  folder.Write("b.bmp", BuildBmp({40, 3, 3, 24, 0, {}}).bytes);
  std::string missing = folder.Path("missing.egn");
  // A folder stands for its EGN files in every subcommand but pack: a pipe is the input that is
  // no regular file.
  std::string pipe = folder.Path("pipe.egn");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string tooLong = folder.Path(std::string(300, 'n') + ".egn");
  struct Input {
    std::string path, line;  // the line after "egntool: PATH: "
    // Past Windows' limit of a path (MAX_PATH characters, Linux's is 4096): there the output's
    // path, looked at before the input is opened, is too long to be made, as on Linux a longer
    // one would be.
    int pastWindowsPathLimit;
  };
  const Input inputs[] = {
      {missing,
       "File Not Found : at open " + missing + " : " +
           SystemWords("No such file or directory", ERROR_FILE_NOT_FOUND),
       0},
      {pipe, "File Read Error : at " + pipe + " is not a regular file", 0},
      {tooLong,
       "File Not Found : at open " + tooLong + " : " +
           SystemWords("File name too long", ERROR_FILENAME_EXCED_RANGE),
       1},
  };
  for (const Subcommand& command : SUBCOMMANDS) {
    for (const Input& input : inputs) {
      SCOPED_TRACE(std::string(command.name) + " " + input.path.substr(0, 80));
      std::vector<std::string> arguments = command.arguments;
      arguments.push_back(input.path);
      ToolRun run = RunEgntool(arguments);
      EXPECT_EQ(run.status, 1);
      std::string line = input.pastWindowsPathLimit && EgntoolIsWindows() && command.output
                             ? "the output path is too long"
                             : input.line;
      EXPECT_EQ(run.err, "egntool: " + input.path + ": " + line + "\n");
    }
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.egn", "b.bmp", "pipe.egn"}));
}

// Outputs that cannot be made: a folder in the output's place (tried with --force), and a
// folder nobody may add to, not even root (immutable).
TEST(Batch, AnOutputThatCannotBeMadeHasOneWordingInEverySubcommand) {
  ScratchFolder folder;
  std::string out = folder.Path("out");
  ASSERT_EQ(MakeFolder(out), 1);
  std::string locked = folder.Path("locked");
  ASSERT_EQ(MakeFolder(locked), 1);
  int immutable = RunProgram("chattr", {"+i", locked}, "").status == 0;
  for (const Subcommand& command : SUBCOMMANDS) {
    if (command.output == nullptr) continue;
    SCOPED_TRACE(command.name);
    std::string input = folder.Write(command.input, std::string(command.input) == "b.bmp"
                                                        ? BuildBmp({40, 3, 3, 24, 0, {}}).bytes
                                                        : GoodEgn(3));
    std::string inTheWay = out + "/" + command.output;
    ASSERT_EQ(MakeFolder(inTheWay), 1);
    std::vector<std::string> arguments = command.arguments;
    for (const std::string& more : {std::string("--force"), std::string("-o"), out, input})
      arguments.push_back(more);
    ToolRun run = RunEgntool(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "egntool: " + input + ": File Not Found : at open write file [" + inTheWay +
                           "] : " + SystemWords("Is a directory", ERROR_ACCESS_DENIED) + "\n");
    ASSERT_EQ(rmdir(inTheWay.c_str()), 0);
    if (!immutable) continue;
    arguments = command.arguments;
    for (const std::string& more : {std::string("-o"), locked, input}) arguments.push_back(more);
    run = RunEgntool(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "egntool: " + input + ": File Not Found : at open write file [" + locked +
                           "/" + command.output + "] : " +
                           SystemWords("Operation not permitted", ERROR_ACCESS_DENIED) + "\n");
  }
  // A file system without the immutable flag (tmpfs before Linux 6.0) leaves that part untried.
  if (immutable) {
    EXPECT_EQ(FolderNames(locked), std::vector<std::string>());
    EXPECT_EQ(RunProgram("chattr", {"-i", locked}, "").status, 0);
  }
}

}  // namespace
