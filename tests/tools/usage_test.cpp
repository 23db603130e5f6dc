// egntool's command line as script users expect it: bad usage exits 2 with a message that names
// egntool; --help and --version work on every subcommand; "egntool" alone and "egntool help" print
// the usage; -f stands for --force, --to takes any case, -- may stand anywhere among the files.
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/bmp_fixture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/tool_run.h"

namespace {

TEST(EgntoolUsage, BadUsageExitsTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"},
      {"frobnicate", "x"},
      {"pack"},
      {"unpack"},
      {"info"},
      {"convert"},
      {"pack", "--set", "10", "x"},
      {"pack", "--set", "-1", "x"},
      {"pack", "--set", "two", "x"},
      {"unpack", "--no-such-option", "x"},
      {"info", "-o"},
      {"convert", "--to", "gif", "x"},
      {"convert", "--png-level", "10", "x"},
      {"thumbnail", "x", "y.png"},
      {"thumbnail", "-s", "0", "x", "y.png"},
      {"thumbnail", "-s", "8", "x"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    std::string shown;
    for (const std::string& argument : arguments) shown += argument + " ";
    SCOPED_TRACE(shown);
    ToolRun run = RunEgntool(arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    // Named as the program's other messages are, in the first line.
    EXPECT_EQ(run.err.compare(0, 9, "egntool: "), 0) << run.err;
  }
}

TEST(EgntoolUsage, AloneAndHelpPrintTheUsage) {
  const struct {
    std::vector<std::string> arguments;
    const char* usage;
  } cases[] = {
      {{}, "Usage: egntool [OPTIONS] SUBCOMMAND"},
      {{"help"}, "Usage: egntool [OPTIONS] SUBCOMMAND"},
      {{"help", "convert"}, "Usage: egntool convert [OPTIONS] FILE..."},
      {{"help", "thumbnail"}, "Usage: egntool thumbnail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(alone)" : c.arguments.back());
    ToolRun run = RunEgntool(c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(c.usage), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

// egntool run from within folder, so that a file's name may start with a dash.
ToolRun RunEgntoolIn(const std::string& folder, const std::vector<std::string>& arguments) {
  std::string command = "cd '" + folder + "' && egntool";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  return RunEgntoolShell(command);
}

// Conventions of the batch options, each shown by what lands on disk.
TEST(EgntoolUsage, ForceShortToInAnyCaseAndDoubleDashAnywhere) {
  ScratchFolder folder;
  std::vector<unsigned char> egn = PackedEgn(BuildBmp({40, 4, 3, 24, 0, {}}).bytes, 0, 0);
  folder.Write("a.egn", egn);
  folder.Write("-b.egn", egn);
  const struct {
    const char* name;
    std::vector<std::string> arguments;  // %d stands for the folder
    std::vector<const char*> outputs;    // made, in the folder
  } cases[] = {
      {"to PNG", {"convert", "--to", "PNG", "%d/a.egn"}, {"a.png"}},
      {"to Png", {"convert", "--to=Png", "%d/a.egn"}, {"a.png"}},
      {"to BMP", {"convert", "-f", "--to", "BMP", "%d/a.egn"}, {"a.BMP"}},
      {"-f replaces", {"convert", "-f", "%d/a.egn"}, {"a.BMP"}},
      {"-- before the files", {"convert", "-f", "--", "%d/a.egn", "-b.egn"}, {"a.BMP", "-b.BMP"}},
      {"-- between the files", {"convert", "-f", "%d/a.egn", "--", "-b.egn"}, {"a.BMP", "-b.BMP"}},
      {"options after the files", {"convert", "%d/a.egn", "-f", "-q"}, {"a.BMP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* output : c.outputs) remove(folder.Path(output).c_str());
    folder.Write("a.BMP", {'o', 'l', 'd'});
    std::vector<std::string> arguments;
    for (std::string argument : c.arguments) {
      size_t at = argument.find("%d");
      if (at != std::string::npos) argument.replace(at, 2, folder.path);
      arguments.push_back(argument);
    }
    ToolRun run = RunEgntoolIn(folder.path, arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* output : c.outputs) {
      std::vector<unsigned char> bytes = ReadFileBytes(folder.Path(output));
      ASSERT_GT(bytes.size(), 2u) << output;
      EXPECT_TRUE(bytes[0] == 'B' || bytes[0] == 0x89) << output;
    }
  }
}

TEST(EgntoolUsage, HelpAndVersionOnEveryCommand) {
  for (const char* command : {"", "convert", "info", "unpack", "pack", "thumbnail"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> prefix;
    if (*command) prefix.push_back(command);
    std::vector<std::string> help = prefix;
    help.push_back("--help");
    ToolRun run = RunEgntool(help);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
    std::vector<std::string> version = prefix;
    version.push_back("--version");
    run = RunEgntool(version);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("0."), std::string::npos) << run.out;
  }
}

}  // namespace

namespace {

// A folder stands for its EGN files as in the viewer (".EGN" in any case, in name order), -r for
// those of its subfolders too, without following a link back up; a folder with none is said.
TEST(EgntoolUsage, AFolderStandsForItsEgnFiles) {
  ScratchFolder folder;
  std::vector<unsigned char> egn = PackedEgn(BuildBmp({40, 4, 3, 24, 0, {}}).bytes, 0, 0);
  for (const char* name : {"d/b.egn", "d/A.EGN", "d/sub/c.EGN", "d/sub/deeper/é.EGN"}) {
    std::string path = folder.Path(name);
    for (size_t at = path.find('/', folder.path.size() + 1); at != std::string::npos;
         at = path.find('/', at + 1)) {
      mkdir(path.substr(0, at).c_str(), 0755);
    }
    WriteFileBytes(path, egn);
  }
  folder.Write("d/not-a-picture.bmp", {'B', 'M'});
  mkdir(folder.Path("empty").c_str(), 0755);
  ASSERT_EQ(symlink("..", folder.Path("d/sub/up").c_str()), 0);
  const struct {
    const char* name;
    std::vector<std::string> arguments;  // %d stands for the folder
    std::vector<std::string> shown;      // the files info names, in this order
    std::string err;
  } cases[] = {
      {"folder", {"info", "%d/d"}, {"%d/d/A.EGN", "%d/d/b.egn"}, ""},
      {"subfolders",
       {"info", "-r", "%d/d"},
       {"%d/d/A.EGN", "%d/d/b.egn", "%d/d/sub/c.EGN", "%d/d/sub/deeper/é.EGN"},
       ""},
      {"folder among files",
       {"info", "%d/d/sub/c.EGN", "%d/d", "%d/d/b.egn"},
       {"%d/d/sub/c.EGN", "%d/d/A.EGN", "%d/d/b.egn", "%d/d/b.egn"},
       ""},
      {"no EGN files",
       {"info", "%d/empty"},
       {},
       "egntool: %d/empty: holds no EGN files (-r looks in its subfolders)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments;
    for (std::string argument : c.arguments) {
      size_t at = argument.find("%d");
      if (at != std::string::npos) argument.replace(at, 2, folder.path);
      arguments.push_back(argument);
    }
    ToolRun run = RunEgntool(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> shown;
    for (const std::string& line : TextLines(run.out))
      shown.push_back(line.substr(0, line.find(": ")));
    std::vector<std::string> expected;
    for (std::string path : c.shown) expected.push_back(path.replace(0, 2, folder.path));
    EXPECT_EQ(shown, expected);
    std::string err = c.err;
    size_t at = err.find("%d");
    if (at != std::string::npos) err.replace(at, 2, folder.path);
    EXPECT_EQ(run.err, err);
  }
  // convert takes the folder's files as well, into -o.
  ToolRun run = RunEgntool({"convert", "-q", "-r", "-o", folder.Path("empty"), folder.Path("d")});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* output : {"A.BMP", "b.BMP", "c.BMP", "é.BMP"}) {
    EXPECT_TRUE(FileExists(folder.Path(std::string("empty/") + output))) << output;
  }
}

}  // namespace
