// Files and folders from the command line and from drops: a folder stands for its EGN files in
// name order, the first path given shows first, and a missing path is reported once, by the
// loader, when its turn comes.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/testing/headless.h"
#include "tests/support/message_capture.h"
#include "tests/ui/viewer_fixture.h"
#include "ui/main_window.h"
#include "ui/queue_paths.h"
#include "viewer/file_queue.h"
#include "viewer/folder_listing.h"

namespace {

const TestPicture RED = {32, 24, 24, 0, 0, 0xC02020};
const TestPicture GREEN = {40, 20, 24, 0, 0, 0x20C020};
const TestPicture BLUE = {24, 30, 24, 0, 0, 0x2020C0};

class QueuePathsTest : public ViewerTest {
 protected:
  // A folder "pictures" with three EGN files in mixed case, and what is no EGN file: a text
  // file, a file named only ".egn", and a folder with an EGN name.
  std::string Pictures() {
    std::string pictures = folder + "/pictures";
    EXPECT_EQ(mkdir(pictures.c_str(), 0755), 0);
    EXPECT_EQ(mkdir((pictures + "/sub.EGN").c_str(), 0755), 0);
    Egn("pictures/b.egn", GREEN);
    Egn("pictures/a.EGN", RED);
    Egn("pictures/c.Egn", BLUE);
    Egn("pictures/notes.txt", RED);
    Egn("pictures/.egn", RED);
    return pictures;
  }

  void Arguments(std::vector<std::string> arguments) {
    std::vector<char*> paths;
    for (std::string& argument : arguments) paths.push_back(&argument[0]);
    QueueArguments(hwnd, static_cast<int>(paths.size()), paths.data());
    HeadlessPump();
  }

  // The titles of every picture still to come, clicked through to "No Data".
  std::vector<std::string> TitlesToTheEnd() {
    std::vector<std::string> titles = {Title()};
    while (fileQueue.count > 0) {
      Click(0);
      titles.push_back(Title());
    }
    return titles;
  }
};

TEST_F(QueuePathsTest, ArgumentsShowInTheirOrderWithFoldersInNameOrder) {
  std::string first = Egn("first.egn", BLUE);
  std::string pictures = Pictures();
  std::string missing = folder + "/missing.EGN";
  std::string last = Egn("last.EGN", GREEN);
  CaptureMessagesTake();
  Arguments({first, pictures, missing, last});

  std::vector<std::string> expected = {
      "(6):[1/1]|" + first,
      "(5):[1/1]|" + pictures + "/a.EGN",
      "(4):[1/1]|" + pictures + "/b.egn",
      "(3):[1/1]|" + pictures + "/c.Egn",
      "Error|" + missing,
      "(1):[1/1]|" + last,
  };
  EXPECT_EQ(TitlesToTheEnd(), expected);
  std::vector<CapturedMessage> messages = CaptureMessagesTake();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find(missing), std::string::npos) << messages[0].text;
  EXPECT_EQ(openPath, first);
}

TEST_F(QueuePathsTest, AFolderArgumentBecomesTheFolderOfTheDialogs) {
  std::string pictures = Pictures();
  Arguments({pictures + "/"});
  EXPECT_EQ(Title(), "(3):[1/1]|" + pictures + "/a.EGN");
  EXPECT_EQ(openPath, pictures + "/");
}

TEST_F(QueuePathsTest, NoArgumentsLeaveTheWindowAsAtStart) {
  Arguments({});
  EXPECT_EQ(Title(), "Morvane Load");
  EXPECT_EQ(fileQueue.count, 0);
  EXPECT_STREQ(openPath, "");
}

TEST_F(QueuePathsTest, ADroppedFolderQueuesItsFilesInNameOrder) {
  std::string pictures = Pictures();
  std::string single = Egn("single.egn", GREEN);
  Drop({single, pictures});
  std::vector<std::string> expected = {
      "(4):[1/1]|" + pictures + "/a.EGN",
      "(3):[1/1]|" + pictures + "/b.egn",
      "(2):[1/1]|" + pictures + "/c.Egn",
      "(1):[1/1]|" + single,
  };
  EXPECT_EQ(TitlesToTheEnd(), expected);
  EXPECT_EQ(openPath, pictures + "/");
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

TEST_F(QueuePathsTest, AnEmptyFolderQueuesNothing) {
  std::string empty = folder + "/empty";
  ASSERT_EQ(mkdir(empty.c_str(), 0755), 0);
  Drop({empty});
  EXPECT_EQ(Title(), "No Data");
  EXPECT_EQ(fileQueue.count, 0);
  EXPECT_TRUE(CaptureMessagesTake().empty());
}

}  // namespace
