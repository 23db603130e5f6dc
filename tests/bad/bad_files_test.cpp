// The bad-file suite: every file in outcomes.tsv is refused by the loader and by egntool convert
// with its own message, leaves no output file, and frees every allocation and GDI object. The
// files are tiny, and no one of them may make the system ask for much memory.
#include <gtest/gtest.h>

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "egn/egn_load.h"
#include "tests/faults/alloc_faults.h"
#include "tests/support/message_capture.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/tool_run.h"

namespace {

// The most any bad file may ask for at once: far less than its claimed sizes.
const size_t LARGEST_ALLOCATION = 1 << 20;

struct BadFile {
  std::string name;
  std::string caption;
  std::string message;  // {path} stands for the file's path
};

std::vector<BadFile> ReadOutcomes() {
  std::vector<BadFile> files;
  std::ifstream table(std::string(BAD_FILES_DIR) + "/outcomes.tsv");
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t first = line.find('\t');
    size_t second = line.find('\t', first + 1);
    files.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                     line.substr(second + 1)});
  }
  return files;
}

std::string MessageFor(const BadFile& file, const std::string& path) {
  std::string text = file.message;
  size_t at = text.find("{path}");
  if (at != std::string::npos) text.replace(at, 6, path);
  return text;
}

class BadFileTest : public ::testing::TestWithParam<BadFile> {
 protected:
  void SetUp() override {
    path = folder.Path(GetParam().name);
    WriteFileBytes(path, ReadFileBytes(std::string(BAD_FILES_DIR) + "/" + GetParam().name));
  }
  ScratchFolder folder;
  std::string path;
};

TEST_P(BadFileTest, LoaderRefusesWithItsMessageAndFreesEverything) {
  ZBimage image;
  memset(&image, 0, sizeof image);
  int gdiBefore = LiveGdiObjectCount();
  CaptureMessagesBegin();
  AllocResetCounts();
  EXPECT_EQ(EGNload(nullptr, &image, path.c_str(), 1), 0);
  EXPECT_EQ(AllocLive(), 0);
  EXPECT_LE(AllocLargest(), LARGEST_ALLOCATION);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, MessageFor(GetParam(), path));
  EXPECT_EQ(messages[0].caption, GetParam().caption);
  EXPECT_EQ(image.bitCount, 0);
  EXPECT_EQ(image.memDC, nullptr);
  EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
}

TEST_P(BadFileTest, ConvertRefusesWithItsMessageAndWritesNothing) {
  ToolRun run = RunEgntool({"convert", path});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(TextLines(run.err),
            std::vector<std::string>{"egntool: " + path + ": " + MessageFor(GetParam(), path)});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{GetParam().name});
}

std::string BadFileName(const ::testing::TestParamInfo<BadFile>& info) {
  std::string name = info.param.name.substr(0, info.param.name.find('.'));
  for (char& c : name) {
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Suite, BadFileTest, ::testing::ValuesIn(ReadOutcomes()), BadFileName);

TEST(BadFileSuite, EveryFileHasAnOutcome) {
  std::vector<std::string> listed;
  for (const BadFile& file : ReadOutcomes()) listed.push_back(file.name);
  std::vector<std::string> present;
  for (const std::string& name : FolderNames(BAD_FILES_DIR)) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".egn") == 0) present.push_back(name);
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, present);
  EXPECT_GE(listed.size(), 30u);
}

}  // namespace
