// egntool's command line: bad usage exits 2; --help and --version work on every subcommand.
#include <gtest/gtest.h>

#include "tests/tools/tool_run.h"

namespace {

TEST(EgntoolUsage, BadUsageExitsTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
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
    EXPECT_NE(run.err, "");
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
