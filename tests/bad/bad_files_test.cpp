// The bad-file suite, the one place the loader's and the intake's refusals are pinned: every file
// in outcomes.tsv is refused by the loader, by egntool convert and by the gdk-pixbuf loader with
// its own message and leaves no output file, or, for the files in shown/, decodes to a picture
// within its bounds and is converted; egntool unpack and info give the same message where they
// refuse the file. Each frees every allocation and GDI object. The files are tiny, and no one of
// them may make the system ask for much memory.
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
#include "tools/pixbuf/pixbuf_egn.h"

namespace {

// The most any bad file may ask for at once: far less than its claimed sizes.
const size_t LARGEST_ALLOCATION = 1 << 20;

struct BadFile {
  std::string name;
  std::string caption;
  std::string message;  // {path} stands for the file's path; "shown" for a file that is shown
  std::string unpack;   // refused, written
  std::string info;     // refused, not expanded, not viewable, viewable
};

int IsShown(const BadFile& file) { return file.message == "shown"; }

std::vector<BadFile> ReadOutcomes() {
  std::vector<BadFile> files;
  std::ifstream table(std::string(BAD_FILES_DIR) + "/outcomes.tsv");
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      size_t end = line.find('\t', start);
      fields.push_back(line.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (fields.size() != 5) ADD_FAILURE() << "not five fields: " << line;
    fields.resize(5);
    files.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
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
    path = folder.Path(FileName());
    WriteFileBytes(path, ReadFileBytes(std::string(BAD_FILES_DIR) + "/" + GetParam().name));
  }
  // The file's name without the folder shown/.
  std::string FileName() const { return GetParam().name.substr(GetParam().name.rfind('/') + 1); }
  ScratchFolder folder;
  std::string path;
};

TEST_P(BadFileTest, LoaderGivesItsOutcomeAndFreesEverything) {
  ZBimage image;
  memset(&image, 0, sizeof image);
  int gdiBefore = LiveGdiObjectCount();
  CaptureMessagesBegin();
  AllocResetCounts();
  int shown = IsShown(GetParam());
  EXPECT_EQ(EGNload(nullptr, &image, path.c_str(), 1), shown);
  EXPECT_LE(AllocLargest(), LARGEST_ALLOCATION);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  if (shown) {
    EXPECT_TRUE(messages.empty());
    ZBfree(nullptr, &image);
    EXPECT_EQ(AllocLive(), 0);
    EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
    return;
  }
  EXPECT_EQ(AllocLive(), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, MessageFor(GetParam(), path));
  EXPECT_EQ(messages[0].caption, GetParam().caption);
  EXPECT_EQ(image.bitCount, 0);
  EXPECT_EQ(image.memDC, nullptr);
  EXPECT_EQ(LiveGdiObjectCount(), gdiBefore);
}

TEST_P(BadFileTest, ConvertGivesItsOutcome) {
  ToolRun run = RunEgntool({"convert", path});
  if (IsShown(GetParam())) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::string stem = FileName().substr(0, FileName().find('.'));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{stem + ".BMP", FileName()}));
    return;
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(TextLines(run.err),
            std::vector<std::string>{"egntool: " + path + ": " + MessageFor(GetParam(), path)});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{FileName()});
}

TEST_P(BadFileTest, UnpackGivesItsOutcome) {
  ToolRun run = RunEgntool({"unpack", path});
  std::string stem = FileName().substr(0, FileName().find('.'));
  if (GetParam().unpack == "written") {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{stem + ".BMP", FileName()}));
    return;
  }
  ASSERT_EQ(GetParam().unpack, "refused");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(TextLines(run.err),
            std::vector<std::string>{"egntool: " + path + ": " + MessageFor(GetParam(), path)});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{FileName()});
}

TEST_P(BadFileTest, InfoGivesItsOutcome) {
  ToolRun run = RunEgntool({"info", path});
  const std::string& outcome = GetParam().info;
  std::vector<std::string> lines = TextLines(run.out);
  std::string refusal = "egntool: " + path + ": " + MessageFor(GetParam(), path);
  if (outcome == "viewable" || outcome == "not viewable") {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(lines.size(), 1u) << run.out;
    if (outcome == "not viewable") {
      std::string end = ", not viewable: " + MessageFor(GetParam(), path);
      ASSERT_GE(lines[0].size(), end.size()) << lines[0];
      EXPECT_EQ(lines[0].substr(lines[0].size() - end.size()), end) << lines[0];
    } else {
      EXPECT_EQ(lines[0].find("not viewable"), std::string::npos) << lines[0];
    }
    return;
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(TextLines(run.err), std::vector<std::string>{refusal});
  if (outcome == "refused") {
    EXPECT_TRUE(lines.empty()) << run.out;
    return;
  }
  ASSERT_EQ(outcome, "not expanded");
  ASSERT_EQ(lines.size(), 1u) << run.out;
  std::string end = ", not expanded: " + MessageFor(GetParam(), path);
  ASSERT_GE(lines[0].size(), end.size()) << lines[0];
  EXPECT_EQ(lines[0].substr(lines[0].size() - end.size()), end) << lines[0];
}

// What gdk-pixbuf's loader gets from the file fed in pieces of piece bytes.
struct PixbufOutcome {
  int loaded;
  std::string error;
  int width, height;
};

void KeepPrepared(GdkPixbuf* pixbuf, GdkPixbufAnimation*, gpointer outcome) {
  static_cast<PixbufOutcome*>(outcome)->width = gdk_pixbuf_get_width(pixbuf);
  static_cast<PixbufOutcome*>(outcome)->height = gdk_pixbuf_get_height(pixbuf);
}

PixbufOutcome PixbufInPieces(const std::vector<unsigned char>& bytes, size_t piece) {
  PixbufOutcome outcome = {0, std::string(), 0, 0};
  PixbufEgnLoad load;
  PixbufEgnBegin(&load, nullptr, KeepPrepared, nullptr, &outcome);
  GError* error = nullptr;
  int fed = 1;
  for (size_t at = 0; fed && at < bytes.size(); at += piece) {
    fed = PixbufEgnFeed(&load, bytes.data() + at, std::min(piece, bytes.size() - at), &error);
  }
  // gdk-pixbuf stops a load that refused a piece without asking for a second error.
  outcome.loaded = PixbufEgnFinish(&load, fed ? &error : nullptr) && fed;
  if (error != nullptr) outcome.error = error->message;
  g_clear_error(&error);
  return outcome;
}

TEST_P(BadFileTest, PixbufLoaderGivesItsOutcomeInAnyPieces) {
  std::vector<unsigned char> bytes = ReadFileBytes(path);
  for (size_t piece : {size_t(1), size_t(5), bytes.size() + 1}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    AllocResetCounts();
    PixbufOutcome outcome = PixbufInPieces(bytes, piece);
    EXPECT_LE(AllocLargest(), LARGEST_ALLOCATION);
    EXPECT_EQ(AllocLive(), 0);
    if (IsShown(GetParam())) {
      EXPECT_EQ(outcome.loaded, 1);
      EXPECT_EQ(outcome.error, "");
      EXPECT_GT(outcome.width, 0);
      continue;
    }
    EXPECT_EQ(outcome.loaded, 0);
    EXPECT_EQ(outcome.width, 0);
    EXPECT_EQ(outcome.error, MessageFor(GetParam(), PIXBUF_EGN_FILE_NAME));
  }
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
  for (const char* under : {"", "shown/"}) {
    for (const std::string& name : FolderNames(std::string(BAD_FILES_DIR) + "/" + under)) {
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".egn") == 0)
        present.push_back(under + name);
    }
  }
  std::sort(listed.begin(), listed.end());
  std::sort(present.begin(), present.end());
  EXPECT_EQ(listed, present);
  EXPECT_GE(listed.size(), 30u);
}

}  // namespace
