// egntool against links, races, crashes and interruption, huge and endless inputs, and long
// paths, on real files: every output is one complete file or absent (or the old file), nothing a
// link names is touched, and no temporary file is left or taken for an output.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/bmp_fixture.h"
#include "tests/support/packed_egn.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/tool_run.h"

extern char** environ;

namespace {

// A small picture for each index, so that every output differs from every other.
struct Picture {
  std::vector<unsigned char> egn;
  std::vector<unsigned char> bmp;  // what convert writes for it
};

// Pictures of a few pixels, or of some hundred thousand bytes with large 1.
Picture MakePicture(int index, int large = 0) {
  BmpLayout layout = {40,
                      (large ? 300 : 4) + index % 13,
                      (large ? 200 : 3) + index % 7,
                      static_cast<uint16_t>(index % 2 ? 24 : 8),
                      0,
                      {}};
  BmpFixture fixture = BuildBmp(layout);
  fixture.bytes.back() = static_cast<unsigned char>(index);
  BmpLayout parsed;
  BmpFixture check = ParseBmp(fixture.bytes, &parsed);
  return {PackedEgn(fixture.bytes, index % 10, 0), ExpectedSave(parsed, check, 0)};
}

std::string Numbered(const char* prefix, int index, const char* extension) {
  char name[64];
  snprintf(name, sizeof name, "%s%03d%s", prefix, index, extension);
  return name;
}

// count pictures as p000.EGN ... in source; returns their paths.
std::vector<std::string> WriteSources(const ScratchFolder& source,
                                      const std::vector<Picture>& pictures) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < pictures.size(); i++) {
    paths.push_back(source.Write(Numbered("p", static_cast<int>(i), ".EGN"), pictures[i].egn));
  }
  return paths;
}

std::vector<Picture> MakePictures(int count, int large = 0) {
  std::vector<Picture> pictures;
  for (int i = 0; i < count; i++) pictures.push_back(MakePicture(i, large));
  return pictures;
}

// A started egntool whose standard error goes to a file.
struct Started {
  pid_t pid;
  std::string errPath;
};

// With ownGroup 1 egntool and its workers form a process group of their own, which a terminal's
// Ctrl+C or a crash would hit as one: the group's id is the pid.
// With inputClosed 1 it starts with standard input closed, so that the first file it opens gets
// descriptor 0.
Started StartEgntool(const std::vector<std::string>& arguments, const std::string& errPath,
                     int ownGroup = 0, int inputClosed = 0) {
  std::vector<std::string> words = EgntoolCommand(arguments);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (inputClosed) {
    posix_spawn_file_actions_addclose(&actions, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  Started started = {-1, errPath};
  if (posix_spawnp(&started.pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) {
    started.pid = -1;
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

// What the started egntool said on standard error, as the native build says it.
std::string ErrorText(const Started& started) { return EgntoolText(ReadFileText(started.errPath)); }

// The wait status; a program still running after seconds is killed and counts as hung (-1).
int WaitWithin(pid_t pid, long seconds) {
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long elapsed = (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
    if (elapsed > seconds * 1000L) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(1000);
  }
}

// The processes whose parent is this one.
std::vector<pid_t> ChildProcesses() {
  std::vector<pid_t> children;
  for (const std::string& task : FolderNames("/proc/self/task")) {
    // A file of /proc tells no length beforehand: read as a stream.
    std::ifstream list("/proc/self/task/" + task + "/children");
    for (pid_t child; list >> child;) children.push_back(child);
  }
  return children;
}

// Waits until no process of the group is left. The workers of a killed egntool come to this
// process (a subreaper), which collects them, so that none lingers as a zombie in the group.
void WaitForGroupToEnd(pid_t group) {
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  for (int tries = 0; tries < 5000; tries++) {
    while (waitpid(-group, nullptr, WNOHANG) > 0) {
    }
    if (kill(-group, 0) != 0) return;
    usleep(1000);
  }
  ADD_FAILURE() << "processes of group " << group << " are still running";
}

// Kills the started egntool's group, it and its workers, as a power cut would end them, and waits
// until no process of it is left. Under Wine a worker, started without a console, is a process of
// a session of its own, which the group does not hold: it comes to this process, a subreaper, and
// is ended with every other child of this process.
void KillGroup(pid_t group) {
  kill(-group, SIGKILL);
  if (EgntoolIsWindows()) {
    for (pid_t child : ChildProcesses()) kill(child, SIGKILL);
  }
  WaitWithin(group, 60);
  WaitForGroupToEnd(group);
  if (EgntoolIsWindows()) {
    for (pid_t child : ChildProcesses()) waitpid(child, nullptr, 0);
  }
}

int IsTemporaryName(const std::string& name) { return name[0] == '.'; }

// Every name in folder: an output that is whole (or the old file, where old is given), or a
// temporary name where strays are allowed. Returns the number of new outputs.
int CheckOutputs(const ScratchFolder& folder, const std::vector<Picture>& pictures,
                 const std::vector<unsigned char>* old, int straysAllowed) {
  std::map<std::string, size_t> expected;
  for (size_t i = 0; i < pictures.size(); i++) {
    expected[Numbered("p", static_cast<int>(i), ".BMP")] = i;
  }
  int whole = 0;
  for (const std::string& name : folder.Names()) {
    if (IsTemporaryName(name)) {
      EXPECT_TRUE(straysAllowed) << "temporary file left: " << name;
      EXPECT_EQ(name.compare(0, 2, ".p"), 0) << name;
      continue;
    }
    auto found = expected.find(name);
    if (found == expected.end()) {
      ADD_FAILURE() << "unexpected name " << name;
      continue;
    }
    std::vector<unsigned char> bytes = ReadFileBytes(folder.Path(name));
    if (bytes == pictures[found->second].bmp) {
      whole++;
    } else {
      EXPECT_TRUE(old != nullptr && bytes == *old) << name << " is neither old nor whole";
    }
  }
  return whole;
}

std::vector<std::string> ConvertArguments(const std::vector<std::string>& options,
                                          const std::vector<std::string>& files) {
  std::vector<std::string> arguments = {"convert"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), files.begin(), files.end());
  return arguments;
}

// Links planted at every temporary name the writer tries first and at the output itself: the
// files they name stay as they were, nothing is made where a dangling one points, and the output
// ends a regular file with the picture.
TEST(EgntoolLinks, PlantedLinksAreNeverWrittenThrough) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "Wine shows a link of the file system as the file or folder it names: no link "
                    "that a Windows program would meet (a reparse point) can be planted";
  }
  Picture picture = MakePicture(3);
  const std::vector<unsigned char> victimBytes = {'v', 'i', 'c', 't', 'i', 'm'};
  for (int linkAtOutput = 0; linkAtOutput < 2; linkAtOutput++) {
    ScratchFolder folder;
    ScratchFolder elsewhere;
    std::string source = folder.Write("pic.EGN", picture.egn);
    std::string victim = elsewhere.Write("victim", victimBytes);
    for (int attempt = 1; attempt <= 4; attempt++) {
      std::string temporary = folder.Path(".pic.BMP.~" + std::to_string(attempt));
      std::string named = attempt % 2 ? elsewhere.Path("absent" + std::to_string(attempt)) : victim;
      ASSERT_EQ(symlink(named.c_str(), temporary.c_str()), 0);
    }
    std::string output = folder.Path("pic.BMP");
    if (linkAtOutput) {
      ASSERT_EQ(symlink(victim.c_str(), output.c_str()), 0);
    }
    ToolRun run = RunEgntool({"convert", "--force", source});
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat status;
    ASSERT_EQ(lstat(output.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(ReadFileBytes(output), picture.bmp);
    EXPECT_EQ(ReadFileBytes(victim), victimBytes);
    EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"victim"});
    EXPECT_EQ(folder.Names().size(), 6u);
  }
}

// TMPDIR names folder for the scope, where folder is not empty, and is as it was after.
struct TemporaryFolderSet {
  explicit TemporaryFolderSet(const std::string& folder) {
    const char* old = getenv("TMPDIR");
    if (old != nullptr) saved = old;
    hadOld = old != nullptr;
    if (!folder.empty()) setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolderSet() {
    if (hadOld) {
      setenv("TMPDIR", saved.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }
  std::string saved;
  int hadOld;
};

// A file system in memory where the system has one; empty where it has not.
std::string InMemoryFolder() {
  struct stat status;
  return stat("/dev/shm", &status) == 0 && S_ISDIR(status.st_mode) ? "/dev/shm" : "";
}

// Eight converters of the same 50 files into one folder at once. Without --force each output is
// written by exactly one of them and every other reports it as existing; with --force all succeed.
// Scratch folders of the scope in memory where the system has such a file system: who wins a race
// does not depend on the flushes to the disk, which would take most of the time.
TEST(EgntoolRaces, EightConvertersOfTheSameFiles) {
  TemporaryFolderSet inMemory(InMemoryFolder());
  const int processes = 8;
  std::vector<Picture> pictures = MakePictures(50);
  ScratchFolder source;
  ScratchFolder logs;
  std::vector<std::string> files = WriteSources(source, pictures);
  const std::string existing = " exists; left alone (--force replaces it)";
  // Each egntool.exe is a Wine process that takes a while to start: fewer rounds race there.
  const int rounds = EgntoolIsWindows() ? 6 : 20;
  for (int round = 0; round < rounds; round++) {
    int force = round % 2;
    ScratchFolder output;
    // Two rounds of each: the converters start on an empty folder, then, with --force, replace
    // what the first round made.
    for (int pass = 0; pass < 1 + !force; pass++) {
      int replacing = force || pass == 1;
      std::vector<Started> started;
      for (int p = 0; p < processes; p++) {
        std::vector<std::string> options = {"-v", "-o", output.path, "-j",
                                            std::to_string(1 + p % 3)};
        if (replacing) options.push_back("--force");
        started.push_back(
            StartEgntool(ConvertArguments(options, files), logs.Path("err" + std::to_string(p))));
      }
      std::map<std::string, int> existingReports;
      for (const Started& s : started) {
        int status = WaitWithin(s.pid, 60);
        std::vector<std::string> lines = TextLines(ErrorText(s));
        ASSERT_FALSE(lines.empty());
        // Skipped outputs are no failures: every converter succeeds.
        size_t skipped = lines.size() - 1;
        std::string converted = "egntool: converted " + std::to_string(files.size() - skipped);
        EXPECT_EQ(lines.back(), skipped == 0
                                    ? converted + ", skipped 0, failed 0"
                                    : converted + ", failed 0, skipped " + std::to_string(skipped) +
                                          (skipped == 1 ? ": it exists; --force replaces it"
                                                        : ": they exist; --force replaces them"));
        for (size_t i = 0; i + 1 < lines.size(); i++) {
          EXPECT_NE(lines[i].find(existing), std::string::npos) << lines[i];
          existingReports[lines[i]]++;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        if (replacing) {
          EXPECT_EQ(skipped, 0u);
        }
      }
      // Without --force each output was written by exactly one converter.
      if (!replacing) {
        EXPECT_EQ(existingReports.size(), files.size());
        for (const auto& report : existingReports) {
          EXPECT_EQ(report.second, processes - 1) << report.first;
        }
      }
      EXPECT_EQ(CheckOutputs(output, pictures, nullptr, 0), static_cast<int>(pictures.size()));
    }
  }
}

// How long a whole batch takes here, in microseconds: the range the kills are spread over.
long BatchMicroseconds(const std::vector<std::string>& arguments, const std::string& errPath) {
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  Started s = StartEgntool(arguments, errPath);
  EXPECT_EQ(WaitWithin(s.pid, 60), 0);
  clock_gettime(CLOCK_MONOTONIC, &end);
  return (end.tv_sec - start.tv_sec) * 1000000L + (end.tv_nsec - start.tv_nsec) / 1000;
}

// With standard input closed the existing output, opened to prove it may be replaced, lands on
// descriptor 0; its handle is still a file's, so the replacement takes its private permission
// bits rather than the defaults of a file made from nothing.
TEST(EgntoolFiles, StandardInputClosedKeepsTheOutputsPermissions) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "permission bits are POSIX's: a Windows file has none, and a closed standard "
                    "stream of a Windows program is no descriptor that a file it opens takes";
  }
  ScratchFolder folder;
  ScratchFolder logs;
  Picture picture = MakePicture(1);
  std::string source = folder.Write("x.EGN", picture.egn);
  std::string output = folder.Write("x.BMP", {'o', 'l', 'd'});
  ASSERT_EQ(chmod(output.c_str(), 0600), 0);
  Started run = StartEgntool({"convert", "--force", "-q", source}, logs.Path("err"), 0, 1);
  int status = WaitWithin(run.pid, 60);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFileText(logs.Path("err"));
  struct stat written;
  ASSERT_EQ(stat(output.c_str(), &written), 0);
  EXPECT_EQ(written.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadFileBytes(output), picture.bmp);
}

// One worker of two killed while it converts: its file, and only it, fails with one line that
// names it; every other output is whole, and the run ends with status 1. The pictures are large
// enough (9 MB each) that a worker spends its time in them; a kill that still falls between two
// files takes none with it and is tried again.
TEST(EgntoolCrash, AWorkerThatDiesFailsItsFileAlone) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP()
        << "a Windows worker ends by TerminateProcess, which windows_egntool checks (stop_egntool "
           "kill): Wine's Unix process killed is no end Windows has";
  }
  ScratchFolder source;
  ScratchFolder logs;
  std::vector<unsigned char> bmp = BuildBmp({40, 2000, 1500, 24, 0, {}}).bytes;
  std::string packed = source.Write("picture.bmp", bmp);
  ASSERT_EQ(RunEgntool({"pack", "-q", "--set", "0", packed}).status, 0);
  std::vector<unsigned char> egn = ReadFileBytes(source.Path("picture.EGN"));
  std::vector<std::string> files;
  for (int i = 0; i < 6; i++) files.push_back(source.Write(Numbered("p", i, ".EGN"), egn));
  ScratchFolder reference;
  ASSERT_EQ(RunEgntool({"convert", "-q", "-o", reference.path, files[0]}).status, 0);
  std::vector<unsigned char> whole = ReadFileBytes(reference.Path(Numbered("p", 0, ".BMP")));
  ASSERT_FALSE(whole.empty());
  int killedInWork = 0;
  for (int attempt = 0; attempt < 10 && !killedInWork; attempt++) {
    ScratchFolder output;
    Started run = StartEgntool(ConvertArguments({"-q", "-j", "2", "-o", output.path}, files),
                               logs.Path("err"));
    ASSERT_GT(run.pid, 0);
    // The first worker process as soon as it is there, once it has had a moment to start work.
    std::string children =
        "/proc/" + std::to_string(run.pid) + "/task/" + std::to_string(run.pid) + "/children";
    pid_t worker = 0;
    // A file of /proc tells no length beforehand: read as a stream.
    for (int wait = 0; wait < 20000 && worker == 0; wait++) {
      std::ifstream list(children);
      list >> worker;
    }
    usleep(static_cast<useconds_t>(5000 + 2000 * attempt));
    if (worker > 0) kill(worker, SIGKILL);
    int status = WaitWithin(run.pid, 120);
    std::vector<std::string> lines = TextLines(ReadFileText(logs.Path("err")));
    if (lines.empty()) continue;
    killedInWork = 1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    ASSERT_EQ(lines.size(), 1u) << ReadFileText(logs.Path("err"));
    int failed = -1;
    for (size_t i = 0; i < files.size(); i++) {
      if (lines[0] ==
          "egntool: " + files[i] + ": its worker process stopped before it was done (Killed)") {
        failed = static_cast<int>(i);
      }
    }
    ASSERT_GE(failed, 0) << lines[0];
    for (size_t i = 0; i < files.size(); i++) {
      std::string name = Numbered("p", static_cast<int>(i), ".BMP");
      if (static_cast<int>(i) == failed) {
        EXPECT_FALSE(FileExists(output.Path(name)));
      } else {
        EXPECT_TRUE(ReadFileBytes(output.Path(name)) == whole) << name;
      }
    }
  }
  EXPECT_EQ(killedInWork, 1) << "no kill fell on a worker at work";
}

// SIGKILL at random moments of a 200-file batch that replaces some old files (under Wine the end
// of the Windows processes that a power cut gives): every output is the old file or the whole new
// one, and a stray temporary file is never taken for an output.
TEST(EgntoolCrash, KilledAtAnyMomentLeavesOldOrWholeFiles) {
  std::vector<Picture> pictures = MakePictures(200);
  const std::vector<unsigned char> old = {'o', 'l', 'd'};
  ScratchFolder source;
  ScratchFolder logs;
  std::vector<std::string> files = WriteSources(source, pictures);
  std::mt19937 random(13);
  int strays = 0;
  const int rounds = EgntoolIsWindows() ? 20 : 100;
  // The workers of a killed egntool come to this process, which collects them.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  for (int round = 0; round < rounds; round++) {
    ScratchFolder output;
    // Every tenth output exists: those are replaced, flushed first.
    for (int i = 0; i < 200; i += 10) output.Write(Numbered("p", i, ".BMP"), old);
    std::vector<std::string> arguments = ConvertArguments(
        {"-q", "--force", "-j", std::to_string(1 + round % 4), "-o", output.path}, files);
    static long span = 0;
    if (span == 0) {
      ScratchFolder trial;
      span = BatchMicroseconds(ConvertArguments({"-q", "-j", "1", "-o", trial.path}, files),
                               logs.Path("err"));
    }
    Started s = StartEgntool(arguments, logs.Path("err"), 1);
    usleep(static_cast<useconds_t>(random() % static_cast<unsigned long>(span + 1)));
    KillGroup(s.pid);
    CheckOutputs(output, pictures, &old, 1);
    for (const std::string& name : output.Names()) strays += IsTemporaryName(name);
    if (round % (rounds / 4) != 0) continue;
    // A stray temporary file counts for nothing: the outputs still missing are all made.
    Started again =
        StartEgntool(ConvertArguments({"-q", "-o", output.path}, files), logs.Path("err"));
    int status = WaitWithin(again.pid, 60);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    for (int i = 0; i < 200; i++) {
      std::vector<unsigned char> bytes = ReadFileBytes(output.Path(Numbered("p", i, ".BMP")));
      EXPECT_TRUE(bytes == pictures[static_cast<size_t>(i)].bmp || bytes == old) << i;
    }
  }
  RecordProperty("strays", strays);
}

// SIGINT, SIGTERM and SIGHUP during a batch: the outputs finished so far are whole, no temporary
// file is left, the count of files handled is told, and the program ends by the signal.
TEST(EgntoolInterrupt, StopsCleanlyWithTheSignal) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "Windows has no signals: Ctrl+C during a batch is checked by windows_egntool "
                    "(stop_egntool ctrl-c)";
  }
  // Large enough that a batch takes a while, so that the signals come in its middle.
  std::vector<Picture> pictures = MakePictures(200, 1);
  ScratchFolder source;
  ScratchFolder logs;
  std::vector<std::string> files = WriteSources(source, pictures);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    int interrupted = 0;
    for (int round = 0; round < 3; round++) {
      ScratchFolder output;
      // Ctrl+C reaches the whole group; the others are sent to egntool alone.
      Started s = StartEgntool(
          ConvertArguments({"-q", "-j", std::to_string(1 + round * 3), "-o", output.path}, files),
          logs.Path("err"), 1);
      // Once the first output is there the batch is under way.
      while (!FileExists(output.Path("p000.BMP")) && waitpid(s.pid, nullptr, WNOHANG) == 0) {
        usleep(200);
      }
      usleep(static_cast<useconds_t>(round * 2000));
      kill(signalNumber == SIGINT ? -s.pid : s.pid, signalNumber);
      int status = WaitWithin(s.pid, 60);
      WaitForGroupToEnd(s.pid);
      int whole = CheckOutputs(output, pictures, nullptr, 0);
      std::string err = ErrorText(s);
      if (WIFEXITED(status)) {
        // The batch was over before the signal came.
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(whole, 200);
        continue;
      }
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      interrupted++;
      EXPECT_EQ(WTERMSIG(status), signalNumber);
      EXPECT_EQ(err, "egntool: interrupted after " + std::to_string(whole) + " of 200 files\n");
      for (int i = 0; i < whole; i++)
        EXPECT_TRUE(FileExists(output.Path(Numbered("p", i, ".BMP"))));
    }
    EXPECT_GT(interrupted, 0) << "no batch was running when signal " << signalNumber << " came";
  }
}

// strace shows a flush of every output before its rename, a new one as a replaced one, and one
// flush of each folder the outputs went to, after the last rename: with -o one folder, without it
// the two folders of the sources.
TEST(EgntoolDurability, EveryOutputAndItsFolderAreFlushed) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "strace follows Wine's process of egntool.exe, not the Wine server that opens, "
                    "moves and flushes its files";
  }
  std::vector<Picture> pictures = MakePictures(6);
  ScratchFolder source;
  ScratchFolder second;
  ScratchFolder output;
  std::vector<std::string> files = WriteSources(source, pictures);
  for (int i = 3; i < 6; i++) {
    size_t at = static_cast<size_t>(i);
    files[at] = second.Write(Numbered("p", i, ".EGN"), pictures[at].egn);
    unlink(source.Path(Numbered("p", i, ".EGN")).c_str());
  }
  for (int i = 0; i < 6; i += 2) output.Write(Numbered("p", i, ".BMP"), {'o', 'l', 'd'});
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> folders;
  };
  const Case cases[] = {
      {{"--force", "-o", output.path}, {output.path}},
      {{}, {source.path, second.path}},
  };
  ScratchFolder logs;
  std::string trace = logs.Path("trace");
#if defined(__SANITIZE_ADDRESS__)
  // LeakSanitizer cannot run under a tracer.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "beside the sources" : "-o");
    std::vector<std::string> arguments = {
        "-f",         "-y",      "-o",
        trace,        "-e",      "trace=fsync,fdatasync,rename,renameat,renameat2",
        EGNTOOL_PATH, "convert", "-q",
        "-j",         "2"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), files.begin(), files.end());
    ToolRun run = RunProgram("strace", arguments, "");
    ASSERT_EQ(run.status, 0) << run.err;
    // Each line starts with the process's id: the workers flush and rename on their own.
    std::map<std::string, int> flushed;
    std::map<std::string, int> folderFlushes;
    int renames = 0;
    for (const std::string& line : TextLines(ReadFileText(trace))) {
      std::string process = line.substr(0, line.find(' '));
      int folderFlush = 0;
      for (const std::string& folder : c.folders) {
        if (line.find("fsync(") != std::string::npos &&
            line.find("<" + folder + ">") != std::string::npos) {
          EXPECT_EQ(renames, 6) << "the folder was flushed before the last output was moved";
          folderFlushes[folder]++;
          folderFlush = 1;
        }
      }
      if (folderFlush) continue;
      if (line.find("fdatasync(") != std::string::npos && line.find(".p00") != std::string::npos) {
        flushed[process] = 1;
        continue;
      }
      if (line.find("rename") == std::string::npos || line.find("p00") == std::string::npos) {
        continue;
      }
      EXPECT_EQ(flushed[process], 1) << line;
      flushed[process] = 0;
      renames++;
    }
    EXPECT_EQ(renames, 6);
    for (const std::string& folder : c.folders) EXPECT_EQ(folderFlushes[folder], 1) << folder;
  }
  EXPECT_EQ(CheckOutputs(output, pictures, nullptr, 0), 6);
}

// The temporary file that replaces an output is created with the old file's permission bits
// (strace shows the mode open is given), so that no other user can open a private picture's
// replacement before it gets them; a new output is created as any new file is.
TEST(EgntoolPermissions, ReplacementsAreCreatedWithTheOldFilesBits) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "permission bits are POSIX's: a Windows file has none, and a closed standard "
                    "stream of a Windows program is no descriptor that a file it opens takes";
  }
  std::vector<Picture> pictures = MakePictures(3);
  ScratchFolder source;
  ScratchFolder output;
  std::vector<std::string> files = WriteSources(source, pictures);
  const mode_t modes[] = {0600, 0640};
  for (int i = 0; i < 2; i++) {
    std::string old = output.Write(Numbered("p", i, ".BMP"), {'o', 'l', 'd'});
    ASSERT_EQ(chmod(old.c_str(), modes[i]), 0);
  }
  std::string trace = output.Path("trace");
  std::vector<std::string> arguments = {
      "-f",      "-o", trace,     "-e", "trace=open,openat", EGNTOOL_PATH,
      "convert", "-q", "--force", "-o", output.path};
  arguments.insert(arguments.end(), files.begin(), files.end());
#if defined(__SANITIZE_ADDRESS__)
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif
  ToolRun run = RunProgram("strace", arguments, "");
  ASSERT_EQ(run.status, 0) << run.err;
  std::map<int, std::string> created;
  for (const std::string& line : TextLines(ReadFileText(trace))) {
    // The temporary file's name, whatever its form, holds the output's.
    size_t folder = line.find(output.path + "/");
    size_t at = folder == std::string::npos ? folder : line.find("p00", folder);
    if (line.find("O_CREAT") == std::string::npos || at == std::string::npos) continue;
    created[line[at + 3] - '0'] = line.substr(line.rfind(", ") + 2, 4);
  }
  unlink(trace.c_str());
  EXPECT_EQ(created, (std::map<int, std::string>{{0, "0600"}, {1, "0640"}, {2, "0666"}}));
  for (int i = 0; i < 2; i++) {
    struct stat status;
    ASSERT_EQ(stat(output.Path(Numbered("p", i, ".BMP")).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, modes[i]);
  }
  EXPECT_EQ(CheckOutputs(output, pictures, nullptr, 0), 3);
}

// A damaged input fails even when another program makes its output while the worker refuses it:
// strace holds every open of the input for a second, and the output appears once the first open
// has begun, after egntool has seen that no output is there. Alone and beside a good file in two
// workers.
TEST(EgntoolRaces, AFailedInputFailsWhateverAppearsAtItsOutput) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "strace follows Wine's process of egntool.exe, not the Wine server that opens, "
                    "moves and flushes its files";
  }
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    ScratchFolder folder;
    std::string bad = folder.Write("bad.EGN", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'E', 'G', 'N'});
    std::string good = folder.Write("good.EGN", MakePicture(1).egn);
    std::string output = folder.Path("bad.BMP");
    int watch = inotify_init1(0);
    ASSERT_GE(inotify_add_watch(watch, bad.c_str(), IN_OPEN), 0);
    pid_t maker = fork();
    if (maker == 0) {
      struct pollfd opened = {watch, POLLIN, 0};
      if (poll(&opened, 1, 10000) != 1) _exit(2);
      _exit(open(output.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644) < 0);
    }
    close(watch);
    ToolRun run = RunProgram(
        "strace",
        {"-f", "-o", "/dev/null", "-P", bad, "-e", "trace=openat", "-e",
         "inject=openat:delay_exit=1000000", EGNTOOL_PATH, "convert", "-j", jobs, bad, good},
        "");
    int made = 1;
    waitpid(maker, &made, 0);
    ASSERT_EQ(made, 0) << "the output was not made during the work";
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.find("egntool: " + bad + ": "), 0u) << run.err;
    EXPECT_NE(run.err.find("failed 1"), std::string::npos) << run.err;
    EXPECT_TRUE(FileExists(folder.Path("good.BMP")));
  }
}

// The path as Windows programs under Wine name it.
std::string WindowsPath(const std::string& path) {
  std::vector<std::string> lines = TextLines(RunProgram("winepath", {"-w", path}, "").out);
  return lines.empty() ? path : lines[0];
}

// A reader that goes away after ten bytes of a picture on standard output ends egntool: by
// SIGPIPE, or on Windows, where a write to a pipe that nobody reads fails, by that failure, said
// with the system's reason. No temporary copy is left in the folder for temporary files, for a
// file and for standard input: TMPDIR, or on Windows TMP, which Wine takes from its registry
// whatever the Unix environment holds: cmd sets it before egntool.exe starts.
TEST(EgntoolStreams, AReaderThatGoesAwayLeavesNoTemporaryFile) {
  ScratchFolder folder;
  ScratchFolder temporary;
  std::string egn = folder.Write("large.EGN", MakePicture(3, 1).egn);
  const struct {
    std::string pipeline;
    std::string name;  // the file the failure names
  } cases[] = {
      {"egntool convert -c \"$1\" | head -c 10 >/dev/null", egn},
      {"exec <\"$1\"; egntool convert -c - | head -c 10 >/dev/null", "(standard input)"},
      {"exec <\"$1\"; egntool unpack -c - | head -c 10 >/dev/null", "(standard input)"},
  };
  std::string egntool = EgntoolShellWords() + " \"$@\"";
  if (EgntoolIsWindows()) {
    egntool = "wine cmd /c \"set TMP=" + WindowsPath(temporary.path) + "&& " +
              WindowsPath(getenv("MORVANE_EGNTOOL_EXE")) + " $*\"";
  }
  TemporaryFolderSet temporaryFolder(EgntoolIsWindows() ? "" : temporary.path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pipeline);
    for (int run = 0; run < 5; run++) {
      ToolRun ran =
          RunProgram("sh", {"-c", "egntool() { " + egntool + "; }; " + c.pipeline, "sh", egn}, "");
      if (!EgntoolIsWindows()) {
        EXPECT_EQ(ran.err, "");
        continue;
      }
      // Windows says the pipe is being closed; Wine, that it is not connected.
      std::string said = "egntool: " + c.name + ": cannot write standard output: ";
      std::string err = EgntoolText(ran.err);
      EXPECT_TRUE(err == said + SystemWords("", ERROR_NO_DATA) + "\n" ||
                  err == said + SystemWords("", ERROR_PIPE_NOT_CONNECTED) + "\n")
          << err;
    }
    EXPECT_EQ(temporary.Names(), std::vector<std::string>());
  }
}

// --force with a link at the output replaces the link; the file it names is never opened (inotify
// sees no open of it) and keeps its bytes, and a link to a pipe is replaced just the same.
TEST(EgntoolLinks, ForceReplacesALinkWithoutOpeningWhatItNames) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "Wine shows a link of the file system as the file or folder it names: no link "
                    "that a Windows program would meet (a reparse point) can be planted";
  }
  Picture picture = MakePicture(2);
  ScratchFolder folder;
  ScratchFolder elsewhere;
  std::string source = folder.Write("p.EGN", picture.egn);
  std::string victim = elsewhere.Write("victim", {'k', 'e', 'e', 'p'});
  std::string pipe = elsewhere.Path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& named : {victim, pipe}) {
    SCOPED_TRACE(named);
    std::string output = folder.Path("p.BMP");
    unlink(output.c_str());
    ASSERT_EQ(symlink(named.c_str(), output.c_str()), 0);
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(inotify_add_watch(watch, named.c_str(), IN_OPEN), 0);
    ToolRun run = RunEgntool({"convert", "-q", "--force", source});
    EXPECT_EQ(run.status, 0) << run.err;
    char events[4096];
    EXPECT_LE(read(watch, events, sizeof events), 0) << "the file the link names was opened";
    close(watch);
    struct stat status;
    ASSERT_EQ(lstat(output.c_str(), &status), 0);
    // Reading on through a link to the pipe would wait for ever.
    ASSERT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(ReadFileBytes(output), picture.bmp);
  }
  EXPECT_EQ(ReadFileBytes(victim), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
}

// Runs egntool in a child whose address space is limited to limitBytes.
ToolRun RunEgntoolWithMemory(rlim_t limitBytes, const std::vector<std::string>& arguments,
                             const ScratchFolder& logs) {
  pid_t child = fork();
  if (child == 0) {
    struct rlimit limit = {limitBytes, limitBytes};
    setrlimit(RLIMIT_AS, &limit);
    int err = open(logs.Path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int out = open(logs.Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    dup2(out, 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(EGNTOOL_PATH));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(EGNTOOL_PATH, argv.data());
    _exit(127);
  }
  int status = WaitWithin(child, 60);
  ToolRun run = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileText(logs.Path("out")),
                 ReadFileText(logs.Path("err"))};
  return run;
}

// A file of length bytes that begins with head, sparse beyond it.
std::string WriteSparse(const ScratchFolder& folder, const std::string& name,
                        const std::vector<unsigned char>& head, off_t length) {
  std::string path = folder.Write(name, head);
  EXPECT_EQ(truncate(path.c_str(), length), 0);
  return path;
}

// Under an address space of 256 MiB: a 3 GiB file with a refused header is refused for its
// header, and a 1 MiB picture followed by 2 GiB of other bytes converts, reading none of them.
TEST(EgntoolBoundedReading, HugeFilesCostWhatTheirPictureNeeds) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP()
        << "Wine reserves most of a 32-bit process's address space as it starts: it cannot "
           "start under a limit on address space";
  }
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  const rlim_t limit = 256u << 20;
  ScratchFolder folder;
  ScratchFolder logs;
  std::string type7 = WriteSparse(folder, "type7.EGN", {0x8F, 0, 0, 0, 0, 0, 0x10, 0}, 3LL << 30);
  for (const char* command : {"convert", "info"}) {
    ToolRun run = RunEgntoolWithMemory(limit, {command, type7}, logs);
    EXPECT_EQ(run.status, 1) << command << run.err;
    if (std::string(command) == "convert") {
      EXPECT_EQ(run.err, "egntool: " + type7 + ": " + type7 + " is not support type(7)\n");
    } else {
      EXPECT_NE(run.out.find("type 7, 3221225472 bytes packed"), std::string::npos) << run.out;
    }
  }
  BmpLayout layout = {40, 512, 512, 32, 0, {}};
  BmpFixture fixture = BuildBmp(layout);
  std::vector<unsigned char> egn = PackedEgn(fixture.bytes, 0, 1);
  std::string trailing =
      WriteSparse(folder, "trailing.EGN", egn, static_cast<off_t>(egn.size()) + (2LL << 30));
  ToolRun run = RunEgntoolWithMemory(limit, {"convert", trailing}, logs);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(folder.Path("trailing.BMP")), ExpectedSave(layout, fixture, 0));
  run = RunEgntoolWithMemory(limit, {"info", trailing}, logs);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("BMP 512x512, 32 bits"), std::string::npos) << run.out;
}

// A run-length coded picture of width x height pixels of colour indices 1 and 2 in runs of 254,
// as an EGN file: a few kilobytes for a row of up to 1 GiB.
std::vector<unsigned char> WideRlePicture(int32_t width, uint16_t bitCount, int32_t height = 1) {
  std::vector<unsigned char> runs;
  for (int32_t y = 0; y < height; y++) {
    for (int32_t left = width; left > 0; left -= 254) {
      runs.push_back(static_cast<unsigned char>(left < 254 ? left : 254));
      runs.push_back(bitCount == 4 ? 0x12 : 0x01);
    }
    runs.insert(runs.end(), {0, 0});
  }
  runs.back() = 1;
  uint32_t colours = 1u << bitCount, pixelOffset = 14 + 40 + colours * 4;
  uint32_t fileSize = pixelOffset + static_cast<uint32_t>(runs.size());
  std::vector<unsigned char> bmp(pixelOffset);
  const uint32_t header[] = {fileSize,
                             0,
                             pixelOffset,
                             40,
                             static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height),
                             1u | static_cast<uint32_t>(bitCount) << 16,
                             bitCount == 4 ? 2u : 1u,
                             static_cast<uint32_t>(runs.size()),
                             0,
                             0,
                             colours,
                             0};
  bmp[0] = 'B';
  bmp[1] = 'M';
  memcpy(bmp.data() + 2, header, sizeof header);
  for (uint32_t i = 0; i < colours; i++) FixtureColour(static_cast<int>(i), &bmp[54 + i * 4]);
  bmp.insert(bmp.end(), runs.begin(), runs.end());
  return PackedEgn(bmp, 0, 0);
}

// Under an address space of 256 MiB a thumbnail of the widest pictures costs the picture and the
// thumbnail: 18 million and 268 million columns give thumbnails, and a row of 1 GiB, which cannot
// be held, a refusal; never a signal.
TEST(EgntoolBoundedReading, ThumbnailsOfTheWidestPicturesFitTheirOutput) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP()
        << "Wine reserves most of a 32-bit process's address space as it starts: it cannot "
           "start under a limit on address space";
  }
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  const rlim_t limit = 256u << 20;
  struct Case {
    int32_t width;
    uint16_t bitCount;
    int status;
  };
  const Case cases[] = {{18000000, 4, 0}, {268435456, 4, 0}, {1073741824, 8, 1}};
  ScratchFolder folder;
  ScratchFolder logs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::string egn = folder.Write("wide.EGN", WideRlePicture(c.width, c.bitCount));
    std::string png = folder.Path("wide.png");
    unlink(png.c_str());
    ToolRun run = RunEgntoolWithMemory(limit, {"thumbnail", "-s", "256", egn, png}, logs);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 0) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(RunProgram("pngcheck", {"-q", png}, "").status, 0);
      EXPECT_EQ(RunProgram("identify", {"-format", "%wx%h", png}, "").out, "256x1");
    } else {
      EXPECT_EQ(TextLines(run.err).size(), 1u) << run.err;
      EXPECT_EQ(run.err.rfind("egntool: " + egn + ": ", 0), 0u) << run.err;
      EXPECT_FALSE(FileExists(png));
    }
  }
}

// Four pictures of 16 MiB each, four workers: with a budget of 24 MiB no two are in the workers'
// hands at once (strace shows each file's read and its output's rename), with 10 MiB each runs
// alone, over the budget; every output is written either way.
TEST(EgntoolMemoryBudget, FilesAreHandedOutOnlyWhileTheirPeaksFit) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "strace follows Wine's process of egntool.exe, not the Wine server that opens, "
                    "moves and flushes its files";
  }
  ScratchFolder source;
  std::vector<unsigned char> egn = WideRlePicture(4096, 8, 4096);
  std::vector<std::string> files;
  for (int i = 0; i < 4; i++) files.push_back(source.Write(Numbered("p", i, ".EGN"), egn));
  for (const char* budget : {"24M", "10M"}) {
    SCOPED_TRACE(budget);
    ScratchFolder output;
    std::string trace = output.Path("trace");
    std::vector<std::string> arguments = {
        "-f",         "-ttt",    "-o",       trace, "-e", "trace=openat,rename,renameat,renameat2",
        EGNTOOL_PATH, "convert", "-q",       "-j",  "4",  "--memory",
        budget,       "-o",      output.path};
    arguments.insert(arguments.end(), files.begin(), files.end());
#if defined(__SANITIZE_ADDRESS__)
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif
    ToolRun run = RunProgram("strace", arguments, "");
    ASSERT_EQ(run.status, 0) << run.err;
    // Each file's time in a worker's hands: from the open of its source to its output's rename.
    std::map<int, std::pair<double, double>> held;
    for (const std::string& line : TextLines(ReadFileText(trace))) {
      size_t at = line.find("p00");
      if (at == std::string::npos || line.find(" = -1") != std::string::npos) continue;
      double time = std::stod(line.substr(line.find(' ') + 1));
      int index = line[at + 3] - '0';
      if (line.find("openat(") != std::string::npos &&
          line.find(source.path) != std::string::npos) {
        held[index].first = time;
      } else if (line.find("rename") != std::string::npos) {
        held[index].second = time;
      }
    }
    unlink(trace.c_str());
    ASSERT_EQ(held.size(), 4u);
    std::vector<std::pair<double, double>> spans;
    for (const auto& entry : held) spans.push_back(entry.second);
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); i++) EXPECT_GE(spans[i].first, spans[i - 1].second) << i;
    for (int i = 0; i < 4; i++) EXPECT_TRUE(FileExists(output.Path(Numbered("p", i, ".BMP"))));
  }
}

// A second stop signal of another kind ends the batch at once: SIGINT, then SIGTERM while the first
// of three pictures of 128 MiB is in hand, ends it by SIGTERM with no file finished first (no line
// that tells how many were handled).
TEST(EgntoolInterrupt, ASecondSignalOfAnotherKindEndsAtOnce) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "Windows has no signals: Ctrl+C during a batch is checked by windows_egntool "
                    "(stop_egntool ctrl-c)";
  }
  ScratchFolder source;
  ScratchFolder output;
  std::vector<unsigned char> egn = WideRlePicture(268435456, 4);
  std::vector<std::string> arguments = {"convert", "-j", "1", "-o", output.path};
  for (int i = 0; i < 3; i++) arguments.push_back(source.Write(Numbered("p", i, ".EGN"), egn));
  Started s = StartEgntool(arguments, source.Path("err"));
  usleep(300000);
  kill(s.pid, SIGINT);
  usleep(50000);
  kill(s.pid, SIGTERM);
  int status = WaitWithin(s.pid, 60);
  ASSERT_NE(status, -1) << "egntool did not end";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(ReadFileText(source.Path("err")).find("interrupted after"), std::string::npos);
}

// A stop signal while standard input is still being read ends egntool at once, by the signal:
// the test holds the pipe open with half a picture in it, and the signal comes once egntool is
// copying it into its temporary file. Nothing is written to standard output, nothing is left in
// TMPDIR.
TEST(EgntoolInterrupt, AStopWhileStandardInputIsReadEndsAtOnce) {
  if (EgntoolIsWindows()) {
    GTEST_SKIP() << "Windows has no signals: Ctrl+C while standard input is read is checked by "
                    "windows_egntool (stop_egntool ctrl-c-input)";
  }
  struct StdinCase {
    int signalNumber;
    std::vector<std::string> arguments;
  };
  const StdinCase cases[] = {
      {SIGINT, {"convert", "-"}},
      {SIGTERM, {"unpack", "-c", "-"}},
      {SIGHUP, {"info", "-"}},
  };
  std::vector<unsigned char> egn = MakePicture(1, 1).egn;
  ScratchFolder logs;
  for (const StdinCase& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    ScratchFolder temporary;
    int input[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(write(input[1], egn.data(), egn.size() / 2), static_cast<ssize_t>(egn.size() / 2));
    std::vector<std::string> words = {EGNTOOL_PATH};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    std::vector<std::string> variables = {"TMPDIR=" + temporary.path};
    for (char** variable = environ; *variable != nullptr; variable++) {
      if (strncmp(*variable, "TMPDIR=", 7) != 0) variables.push_back(*variable);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(&variable[0]);
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, logs.Path("out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, logs.Path("err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, EGNTOOL_PATH, &actions, nullptr, argv.data(), environment.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    // egntool copies standard input into a file of a folder of its own in TMPDIR.
    int copying = 0;
    for (int wait = 0; wait < 10000 && !copying; wait++) {
      for (const std::string& name : temporary.Names()) {
        copying |= FileExists(temporary.Path(name + "/input"));
      }
      if (!copying) usleep(1000);
    }
    EXPECT_TRUE(copying) << "egntool did not start reading standard input";
    kill(pid, c.signalNumber);
    int status = WaitWithin(pid, 10);
    close(input[1]);
    ASSERT_NE(status, -1) << "egntool waited for the rest of its input";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber) << status;
    EXPECT_EQ(ReadFileText(logs.Path("err")), "egntool: interrupted after 0 of 1 files\n");
    EXPECT_EQ(ReadFileText(logs.Path("out")), "");
    EXPECT_EQ(temporary.Names(), std::vector<std::string>());
  }
}

// A pipe and a device (on Windows NUL too) are refused at once, by every subcommand that reads
// files.
TEST(EgntoolBoundedReading, PipesAndDevicesAreRefusedAtOnce) {
  ScratchFolder folder;
  std::string fifo = folder.Path("fifo.pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> notFiles = {fifo, "/dev/zero"};
  if (EgntoolIsWindows()) notFiles.push_back("NUL");
  for (const std::string& path : notFiles) {
    for (const char* command : {"convert", "info", "unpack", "pack"}) {
      std::vector<std::string> arguments = {command, path};
      // --force: on Windows the output's name (NUL.BMP) is the device too, which would be left
      // alone as an existing output before the input is looked at.
      if (std::string(command) != "info") arguments = {command, "--force", "-o", folder.path, path};
      Started s = StartEgntool(arguments, folder.Path("err"));
      int status = WaitWithin(s.pid, 20);
      ASSERT_NE(status, -1) << command << " " << path << " hung";
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << command << " " << path;
      std::string err = ErrorText(s);
      EXPECT_NE(err.find(path + " is not a regular file\n"), std::string::npos)
          << command << ": " << err;
    }
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"err", "fifo.pipe"}));
}

// Makes the folders of path below base, one component at a time; returns base + path.
std::string MakeFolders(const std::string& base, const std::string& path) {
  std::string made = base;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    made += "/" + path.substr(start, end - start);
    EXPECT_EQ(MakeFolder(made), 1) << made.size();
    start = end + 1;
  }
  return made;
}

// A folder path of about length bytes of text, in components a file system takes.
std::string LongFolder(const std::string& text, size_t length) {
  std::string path;
  while (path.size() < length) {
    if (!path.empty()) path += "/";
    std::string component;
    while (component.size() + text.size() <= 200) component += text;
    path += component;
  }
  return path;
}

// Folders of 100, 300 and 3000 bytes, in ASCII, Latin and Korean, and Japanese: each output lands
// in its folder under its own name where the system takes its path (Linux: shorter than PATH_MAX;
// Windows: shorter than MAX_PATH bytes, so that only the first there). Where the output path could
// not be held, the file is refused and nothing is written.
TEST(EgntoolLongPaths, OutputsLandWhereTheyBelongOrAreRefused) {
  Picture picture = MakePicture(5);
  const size_t limit = EgntoolIsWindows() ? MAX_PATH : PATH_MAX;
  for (const std::string& text :
       {std::string("folder_"), std::string("caf\xC3\xA9_\xED\x95\x9C\xEA\xB8\x80_"),
        std::string("\xE7\x94\xBB\xE5\x83\x8F")}) {
    for (size_t length :
         {static_cast<size_t>(100), static_cast<size_t>(300), static_cast<size_t>(3000)}) {
      SCOPED_TRACE(text + " " + std::to_string(length));
      ScratchFolder folder;
      std::string dir = MakeFolders(folder.path, LongFolder(text, length));
      std::string source = dir + "/pic.EGN";
      WriteFileBytes(source, picture.egn);
      ToolRun run = RunEgntool({"convert", source});
      if (dir.size() + strlen("/pic.BMP") < limit) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadFileBytes(dir + "/pic.BMP"), picture.bmp) << dir.size();
        EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"pic.BMP", "pic.EGN"}));
      } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "egntool: " + source + ": the output path is too long\n");
        EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"pic.EGN"});
      }
      std::string other = MakeFolders(folder.path, "out/" + LongFolder(text, length));
      run = RunEgntool({"convert", "-o", other, source});
      if (other.size() + strlen("/pic.BMP") < limit) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadFileBytes(other + "/pic.BMP"), picture.bmp) << other.size();
      } else {
        // Windows may refuse the folder itself, past its limit, as a bad output folder.
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(TextLines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(FolderNames(other), std::vector<std::string>());
      }
    }
  }
  // An output folder so deep that the output's path would pass the system's limit, in every
  // subcommand that writes.
  ScratchFolder folder;
  std::string source = folder.Write("picture_with_a_long_name.EGN", picture.egn);
  std::string bmp = folder.Write("picture_with_a_long_name.bmp", picture.bmp);
  std::string deep = folder.path;
  while (deep.size() + 200 < limit - 20) deep = MakeFolders(deep, std::string(199, 'd'));
  deep = MakeFolders(deep, std::string(limit - 20 - deep.size(), 'e'));
  const struct {
    std::vector<std::string> arguments;
    const std::string& input;
  } commands[] = {
      {{"convert"}, source},
      {{"convert", "--to", "png"}, source},
      {{"unpack"}, source},
      {{"pack"}, bmp},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.arguments.back());
    std::vector<std::string> arguments = command.arguments;
    for (const std::string& more : {std::string("-o"), deep, command.input})
      arguments.push_back(more);
    ToolRun run = RunEgntool(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "egntool: " + command.input + ": the output path is too long\n");
  }
  EXPECT_EQ(FolderNames(deep), std::vector<std::string>());
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"d" + std::string(198, 'd'), "picture_with_a_long_name.EGN",
                                      "picture_with_a_long_name.bmp"}));
}

}  // namespace
