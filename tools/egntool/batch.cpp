// The per-file loop shared by the egntool subcommands: each file is planned first (its output,
// and whether it may be written), then worked on in input order or in worker processes, whose
// results are reported in input order, so that every run gives the same lines and files.
#include "tools/egntool/batch.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <utility>

#include "base/file_replace.h"
#include "base/text_compose.h"
#include "tools/egntool/batch_stream.h"
#include "tools/egntool/batch_workers.h"
#include "tools/egntool/file_io.h"
#include "tools/egntool/interrupt.h"
#include "tools/egntool/progress_line.h"
#include "viewer/output_naming.h"

// More files than this, on a terminal, get a progress line.
enum { BATCH_PROGRESS_MIN_FILES = 4 };

static int progressShown = 0;

static void BatchClearProgress() {
  if (progressShown) {
    fputs("\r\033[K", stderr);
    progressShown = 0;
  }
}

void BatchError(const std::string& text) {
  BatchClearProgress();
  fprintf(stderr, "egntool: %s\n", text.c_str());
}

// MakeSaveName keeps only the folder of the path it starts from.
static const char PLACEHOLDER_NAME[] = "dummy";

std::string BatchOutputPath(const BatchOptions& options, const std::string& source,
                            const char* extension) {
  char savePath[PATH_BUFFER_SIZE];
  int fits = options.outputDir.empty()
                 ? ComposeText(savePath, sizeof savePath, "%s", source.c_str())
                 : ComposeText(savePath, sizeof savePath, "%s/%s", options.outputDir.c_str(),
                               PLACEHOLDER_NAME);
  // An EGN file holds one picture, so its output name carries no number.
  if (!fits || source.size() >= PATH_BUFFER_SIZE ||
      !MakeSaveName(savePath, source.c_str(), extension, 1, 1)) {
    return std::string();
  }
  return savePath;
}

enum BatchState { BATCH_WORK, BATCH_SKIP, BATCH_FAIL };

struct BatchEntry {
  BatchFile file;
  BatchState state;
  std::string reason;  // for a skipped or refused file
};

static std::string BatchExistingReason(const std::string& output) {
  return output + " exists; left alone (--force replaces it)";
}

typedef std::pair<dev_t, ino_t> FileIdentity;

// Where path would be written: its folder's identity and its own name, so that two spellings of
// one path are the same; the path itself when the folder cannot be looked at.
static std::string BatchOutputKey(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat status;
  if (stat(folder.c_str(), &status) != 0) return "path:" + path;
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":" +
         path.substr(slash == std::string::npos ? 0 : slash + 1);
}

// Decides for each file whether it is worked on, skipped or refused.
static std::vector<BatchEntry> BatchPlan(const BatchOptions& options,
                                         const std::vector<std::string>& files,
                                         const BatchCommand& command) {
  std::set<FileIdentity> inputs;
  for (const std::string& file : files) {
    struct stat status;
    if (stat(file.c_str(), &status) == 0) inputs.insert(FileIdentity(status.st_dev, status.st_ino));
  }
  std::map<std::string, std::string> claimed;  // output key: the file that writes it
  std::vector<BatchEntry> entries;
  for (const std::string& file : files) {
    BatchEntry entry = {{file, file, std::string()}, BATCH_WORK, std::string()};
    const std::string& output = entry.file.output;
    if (command.extension != nullptr) {
      entry.file.output = BatchOutputPath(options, file, command.extension);
      struct stat status;
      std::string key = BatchOutputKey(output);
      if (output.empty()) {
        entry.state = BATCH_FAIL;
        entry.reason = "the output path is too long";
      } else if (stat(output.c_str(), &status) == 0 &&
                 inputs.count(FileIdentity(status.st_dev, status.st_ino))) {
        entry.state = BATCH_FAIL;
        entry.reason = output + " is one of this run's input files; left alone";
      } else if (claimed.count(key)) {
        entry.state = BATCH_FAIL;
        entry.reason = output + " is the output of " + claimed[key] + "; left alone";
      } else if (!options.force && lstat(output.c_str(), &status) == 0) {
        entry.state = BATCH_SKIP;
        entry.reason = BatchExistingReason(output);
      } else {
        claimed[key] = file;
      }
    }
    entries.push_back(entry);
  }
  return entries;
}

struct BatchCounts {
  size_t done, skipped, failed;
  size_t handled;  // files reported so far
};

// Reports what became of one file and counts it.
static void BatchReport(const BatchOptions& options, const BatchEntry& entry,
                        const BatchResult& result, BatchCounts* counts) {
  counts->handled++;
  // Without --force the write refuses an output that another program made during the work: the
  // file is skipped as if it had been there before. A file that failed for any other reason has
  // failed, whatever appeared at its output.
  const std::string& output = entry.file.output;
  int madeMeanwhile = entry.state == BATCH_WORK && !result.done && result.outputAppeared;
  if (entry.state == BATCH_SKIP || madeMeanwhile) {
    counts->skipped++;
    // The summary counts them; one line each would hide the failures among them.
    if (options.verbose && !options.quiet) {
      BatchError(entry.file.name + ": " +
                 (madeMeanwhile ? BatchExistingReason(output) : entry.reason));
    }
    return;
  }
  if (entry.state == BATCH_FAIL || !result.done) {
    counts->failed++;
    BatchError(entry.file.name + ": " + (entry.state == BATCH_FAIL ? entry.reason : result.reason));
    return;
  }
  counts->done++;
  if (!options.quiet && !result.warning.empty())
    BatchError(entry.file.name + ": " + result.warning);
}

static void BatchShowProgress(size_t number, size_t count, const std::string& name) {
  char prefix[64];
  snprintf(prefix, sizeof prefix, "egntool: [%zu/%zu] ", number, count);
  // One column short of the width, so that the line never wraps.
  std::string line = ProgressFit(prefix, name, ProgressColumns(STDERR_FILENO) - 1);
  fprintf(stderr, "\r\033[K%s", line.c_str());
  fflush(stderr);
  progressShown = 1;
}

static size_t BatchWorkerCount(const BatchOptions& options, size_t workCount) {
  long jobs = options.jobs;
  if (jobs <= 0) jobs = sysconf(_SC_NPROCESSORS_ONLN);
  if (jobs < 1) jobs = 1;
  return static_cast<size_t>(jobs) < workCount ? static_cast<size_t>(jobs) : workCount;
}

// What the workers' files may expect to take at once: as asked, or half the physical memory.
static uint64_t BatchMemoryBudget(const BatchOptions& options) {
  if (options.memory > 0) return options.memory;
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return UINT64_MAX;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 2;
}

// Works on the planned files and reports each in input order.
static BatchCounts BatchExecute(const BatchOptions& options, const std::vector<BatchEntry>& entries,
                                const BatchCommand& command) {
  std::vector<const BatchEntry*> work;
  for (const BatchEntry& entry : entries) {
    if (entry.state == BATCH_WORK) work.push_back(&entry);
  }
  BatchTask task = [&work, &command](size_t k) {
    BatchResult result = {0, std::string(), std::string(), 0};
    FileReplaceTakeFoundExisting();
    result.done = command.work(work[k]->file, &result.reason, &result.warning);
    result.outputAppeared = !result.done && FileReplaceTakeFoundExisting();
    return result;
  };
  BatchWorkers workers;
  size_t workerCount = BatchWorkerCount(options, work.size());
  std::vector<uint64_t> peaks(work.size(), 0);
  if (workerCount > 1 && command.peak) {
    for (size_t i = 0; i < work.size(); i++) peaks[i] = command.peak(work[i]->file);
  }
  int parallel = workerCount > 1 && BatchWorkersStart(&workers, workerCount, work.size(), task,
                                                      peaks, BatchMemoryBudget(options));
  int showProgress =
      !options.quiet && entries.size() > BATCH_PROGRESS_MIN_FILES && isatty(STDERR_FILENO);
  BatchCounts counts = {0, 0, 0, 0};
  size_t k = 0;
  for (size_t i = 0; i < entries.size(); i++) {
    // On a stop signal no more work is handed out; what the workers have in hand is finished and
    // reported, so that no output is left half made.
    if (InterruptPending() && (!parallel || k >= BatchWorkersStop(&workers))) break;
    if (showProgress) BatchShowProgress(i + 1, entries.size(), entries[i].file.name);
    BatchResult result = {0, std::string(), std::string(), 0};
    if (entries[i].state == BATCH_WORK) {
      result = parallel ? BatchWorkersNext(&workers) : task(k);
      k++;
    }
    BatchReport(options, entries[i], result, &counts);
  }
  if (parallel) BatchWorkersFinish(&workers);
  return counts;
}

// The output folder is checked before any file is read: a missing one would fail every file.
static int BatchOutputDirUsable(const BatchOptions& options) {
  if (options.outputDir.empty()) return 1;
  struct stat status;
  int error = stat(options.outputDir.c_str(), &status) != 0 ? errno : 0;
  if (error == 0 && !S_ISDIR(status.st_mode)) error = ENOTDIR;
  if (error == 0) return 1;
  BatchError("-o " + options.outputDir + ": " + strerror(error));
  return 0;
}

int BatchRun(const BatchOptions& options, const std::vector<std::string>& files,
             const BatchCommand& command) {
  if (command.extension != nullptr && !BatchOutputDirUsable(options)) return EXIT_BAD_USAGE;
  // Without --force, a file that appears at an output after the plan looked is kept as well: the
  // write refuses to replace it. Set before any worker starts, so that every worker keeps it.
  FileWriteKeepExisting(!options.force);
  InterruptInstall();
  BatchStream stream;
  int streamed = BatchStreamBegin(&stream, options, files, command.extension != nullptr);
  if (streamed != BATCH_STREAM_NONE && streamed != BATCH_STREAM_READY) {
    return streamed == BATCH_STREAM_BAD_USAGE ? EXIT_BAD_USAGE : EXIT_ANY_FAILED;
  }
  BatchCounts counts;
  if (streamed == BATCH_STREAM_READY) {
    BatchEntry entry = {{stream.name, stream.input, stream.output}, BATCH_WORK, std::string()};
    BatchResult result = {0, std::string(), std::string(), 0};
    result.done = command.work(entry.file, &result.reason, &result.warning) &&
                  BatchStreamFinish(&stream, &result.reason);
    BatchStreamNameTemporaries(stream, &result.reason);
    BatchStreamNameTemporaries(stream, &result.warning);
    BatchStreamEnd(&stream);
    counts = {0, 0, 0, 0};
    BatchReport(options, entry, result, &counts);
  } else {
    counts = BatchExecute(options, BatchPlan(options, files, command), command);
  }
  BatchClearProgress();
  if (InterruptPending()) InterruptEnd(counts.handled, files.size());
  if (!options.quiet && counts.skipped > 0) {
    fprintf(stderr, "egntool: %s %zu, failed %zu, skipped %zu: %s\n", command.doneWord, counts.done,
            counts.failed, counts.skipped,
            counts.skipped == 1 ? "it exists; --force replaces it"
                                : "they exist; --force replaces them");
  } else if (!options.quiet && files.size() > 1) {
    fprintf(stderr, "egntool: %s %zu, skipped 0, failed %zu\n", command.doneWord, counts.done,
            counts.failed);
  }
  return counts.failed ? EXIT_ANY_FAILED : EXIT_ALL_DONE;
}
