// egntool info end to end: the text line, the JSON lines, and the files it cannot read; standard
// output that cannot be written, for every subcommand that prints.
#include <stdio.h>

#include <gtest/gtest.h>

#include "tests/support/bmp_fixture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/with_path.h"
#include "tests/tools/tool_run.h"

namespace {

// text's bytes, two lower-case hexadecimal digits each.
std::string HexBytes(const std::string& text) {
  std::string hex;
  for (char c : text) {
    char digits[3];
    snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    hex += digits;
  }
  return hex;
}

TEST(EgntoolInfo, TextLine) {
  ScratchFolder folder;
  std::vector<unsigned char> egn = PackedEgn(BuildBmp({40, 5, 3, 24, 0, {}}).bytes, 8, 0);
  WriteFileBytes(folder.Path("p.EGN"), egn);
  ToolRun run = RunEgntool({"info", folder.Path("p.EGN")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            folder.Path("p.EGN") +
                ": short form, set 8 (8 offset bits, minimum length 4), type 0, " +
                std::to_string(egn.size()) +
                " bytes packed, 102 bytes expanded, BMP 5x3, 24 bits, uncompressed, Windows header "
                "(40 bytes), viewable\n");
}

// A file the system refuses is still described, with the system's own text for the refusal.
struct UnexpandedFile {
  const char* name;
  std::vector<unsigned char> bytes;
  const char* described;  // a part of its line; %s stands for the path
};

TEST(EgntoolInfo, FilesThatDoNotExpandAreDescribed) {
  ScratchFolder folder;
  const UnexpandedFile files[] = {
      {"t.EGN",
       {0x0F, 0xFF, 0xFF, 0xF4},
       "type 7, 4 bytes packed, 11 bytes expanded, not expanded: %s is not support type(7)"},
      {"s.EGN",
       {0x75, 0xFF, 0xFF, 0xFE, 0x80, 0x41},
       "set 10 (no parameters), type 0, 6 bytes packed, 1 bytes expanded, not expanded: %s names "
       "an unknown compression "
       "setting (10); the file is damaged."},
      {"h.EGN",
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       "4294967295 bytes expanded, not expanded: Memory allocation Error Not Enough Memory"},
      {"r.EGN",
       {0x7F, 0xFF, 0xFF, 0xF4, 0xC0, 0x41},
       "not expanded: %s ends before its picture is complete; the file is damaged or cut short."},
      {"x.EGN",
       {0x7F, 0xFF, 0xFF, 0xFD, 0xC0, 0x41, 0x42},
       "2 bytes expanded, not a BMP image, not viewable: Not support file (in ZBmake2)"},
  };
  std::vector<std::string> arguments = {"info"};
  for (const UnexpandedFile& file : files) {
    WriteFileBytes(folder.Path(file.name), file.bytes);
    arguments.push_back(folder.Path(file.name));
  }
  ToolRun run = RunEgntool(arguments);
  // Described, but not as pictures: every file but the last failed.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(TextLines(run.err).size(), 4u) << run.err;
  std::vector<std::string> lines = TextLines(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  for (size_t i = 0; i < lines.size(); i++) {
    std::string path = folder.Path(files[i].name);
    std::string described = WithPath(files[i].described, path);
    ASSERT_GE(lines[i].size(), described.size()) << lines[i];
    EXPECT_EQ(lines[i].substr(lines[i].size() - described.size()), described) << lines[i];
  }
}

TEST(EgntoolInfo, UnreadableFilesFailAndTheOthersAreListed) {
  ScratchFolder folder;
  WriteFileBytes(folder.Path("ok.EGN"), PackedEgn(BuildBmp({40, 2, 2, 24, 0, {}}).bytes, 0, 0));
  WriteFileBytes(folder.Path("short.EGN"), {0x7F, 0xFF});
  ToolRun run = RunEgntool(
      {"info", folder.Path("short.EGN"), folder.Path("missing.EGN"), folder.Path("ok.EGN")});
  EXPECT_EQ(run.status, 1);
  std::vector<std::string> errors = TextLines(run.err);
  ASSERT_EQ(errors.size(), 2u) << run.err;
  EXPECT_EQ(errors[0],
            "egntool: " + folder.Path("short.EGN") + ": " +
                WithPath("%s is too short to be an EGN file; it is damaged or of another kind.",
                         folder.Path("short.EGN")));
  EXPECT_NE(errors[1].find(folder.Path("missing.EGN")), std::string::npos);
  EXPECT_EQ(TextLines(run.out).size(), 1u);
}

TEST(EgntoolInfo, JsonLinesParse) {
  ScratchFolder folder;
  // Names that need escaping: a quote, a backslash, a control character, a byte that is not UTF-8.
  // Windows has none of them in a file name (a backslash separates folders, and names are
  // Unicode): there only the others are given.
  const struct {
    std::string name, shown;
    int onWindows;
  } names[] = {{"plain.EGN", "plain.EGN", 1},
               {"quo\"te.EGN", "quo\"te.EGN", 0},
               {"back\\slash.EGN", "back\\slash.EGN", 0},
               {"tab\t.EGN", "tab\t.EGN", 0},
               {"bad\xFF.EGN", "bad\xEF\xBF\xBD.EGN", 0},
               {"日本.EGN", "日本.EGN", 1}};
  std::vector<std::string> arguments = {"info", "--json"};
  std::vector<std::string> expected;
  for (const auto& name : names) {
    if (EgntoolIsWindows() && !name.onWindows) continue;
    WriteFileBytes(folder.Path(name.name), PackedEgn(BuildBmp({40, 3, 2, 24, 0, {}}).bytes, 2, 0));
    arguments.push_back(folder.Path(name.name));
    // A name that is not UTF-8 has its bytes beside it.
    expected.push_back(name.shown + " short 2 10 3 0 78 True (3, 2, 24, 0) None " +
                       (name.shown == name.name ? "None" : HexBytes(folder.Path(name.name))));
  }
  WriteFileBytes(folder.Path("t.EGN"), {0x0F, 0xFF, 0xFF, 0xF4});
  arguments.push_back(folder.Path("t.EGN"));
  arguments.push_back(folder.Path("missing.EGN"));
  expected.push_back("t.EGN short 0 12 3 7 11 False None " + folder.Path("t.EGN") +
                     " is not support type(7) None");
  expected.push_back("missing.EGN error: File Not Found : at open " + folder.Path("missing.EGN") +
                     " : " + SystemWords("No such file or directory", ERROR_FILE_NOT_FOUND) +
                     " None");
  if (!EgntoolIsWindows()) {
    // The object of a file that could not be read has the bytes of a name that is not UTF-8 too.
    arguments.push_back(folder.Path("miss\xFEing.EGN"));
    expected.push_back("miss\xEF\xBF\xBDing.EGN error: File Not Found : at open " +
                       folder.Path("miss\xEF\xBF\xBDing.EGN") + " : No such file or directory " +
                       HexBytes(folder.Path("miss\xFEing.EGN")));
  }
  // The lines as written: a '\\' between folders is escaped in them, read back below.
  ToolRun run = RunEgntoolForBytes(arguments);
  EXPECT_EQ(run.status, 1) << run.err;
  ASSERT_EQ(TextLines(run.out).size(), expected.size()) << run.out;
  // A strict parser reads every line and gives back the fields.
  std::string script =
      "import json, sys\n"
      "for line in sys.stdin:\n"
      "    o = json.loads(line)\n" +
      std::string(EgntoolIsWindows()
                      ? "    o = json.loads(json.dumps(o).replace('\\\\\\\\', '/'))\n"
                      : "") +
      "    if 'form' not in o:\n"
      "        print(o['file'].rsplit('/', 1)[1], 'error:', o['error'], o.get('fileBytes'))\n"
      "        continue\n"
      "    b = o['bmp']\n"
      "    print(o['file'].rsplit('/', 1)[1], o['form'], o['set'], o['offsetBits'], "
      "o['minLength'], o['type'],\n"
      "          o['expandedSize'], o['expanded'], b and (b['width'], b['height'], b['bitCount'], "
      "b['compression']), o.get('error'), o.get('fileBytes'))\n";
  ToolRun parsed = RunProgram("python3", {"-c", script}, run.out);
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  EXPECT_EQ(TextLines(parsed.out), expected);
}

// Output that cannot be written fails the run, said once on standard error: a full device and a
// closed standard output, for every subcommand that prints.
TEST(EgntoolStandardOutput, AWriteThatFailsFailsTheRun) {
  ScratchFolder folder;
  std::string egn = folder.Path("p.EGN");
  WriteFileBytes(egn, PackedEgn(BuildBmp({40, 5, 3, 24, 0, {}}).bytes, 8, 0));
  const std::vector<std::string> commands[] = {
      {"info", egn},      {"info", "--json", egn}, {"--help"}, {"help"}, {"--version"},
      {"info", "--help"}, {"convert", "-c", egn}};
  struct Target {
    const char* redirection;
    std::string reason;
  };
  const Target targets[] = {{">/dev/full", SystemWords("No space left on device", ERROR_DISK_FULL)},
                            {">&-", SystemWords("Bad file descriptor", ERROR_INVALID_HANDLE)}};
  for (const Target& target : targets) {
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(command[0] + " " + command.back() + " " + target.redirection);
      std::string line = "egntool";
      for (const std::string& argument : command) line += " '" + argument + "'";
      ToolRun run = RunEgntoolShell(line + " " + target.redirection);
      EXPECT_EQ(run.status, 1);
      std::string said = std::string("cannot write standard output: ") + target.reason + "\n";
      ASSERT_GE(run.err.size(), said.size());
      EXPECT_EQ(run.err.substr(run.err.size() - said.size()), said) << run.err;
      EXPECT_EQ(TextLines(run.err).size(), 1u) << run.err;
    }
  }
}

}  // namespace
