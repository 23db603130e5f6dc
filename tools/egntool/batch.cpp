// The per-file loop shared by the egntool subcommands: each file is planned first (its output,
// and whether it may be written), then worked on in input order or in worker processes, whose
// results are reported in input order, so that every run gives the same lines and files.
#include "tools/egntool/batch.h"

#include <stdio.h>
#include <string.h>

#include <map>
#include <set>
#include <utility>

#include "base/file_replace.h"
#include "base/path_separator.h"
#include "base/shown_text.h"
#include "base/text_compose.h"
#include "tools/egntool/batch_stream.h"
#include "tools/egntool/batch_workers.h"
#include "tools/egntool/file_io.h"
#include "tools/egntool/interrupt.h"
#include "tools/egntool/progress_line.h"
#include "tools/egntool/system.h"
#include "tools/egntool/worker_process.h"
#include "viewer/output_naming.h"

// More files than this, on a terminal, get a progress line.
enum { BATCH_PROGRESS_MIN_FILES = 4 };

static int progressShown = 0;

static void BatchClearProgress() {
  if (progressShown) {
    SystemShowOverLine(stderr, std::string());
    progressShown = 0;
  }
}

void BatchError(const std::string& text) {
  BatchClearProgress();
  fprintf(stderr, "egntool: %s\n", ShownText(text).c_str());
}

// MakeSaveName keeps only the folder of the path it starts from.
static const char PLACEHOLDER_NAME[] = "dummy";

std::string BatchOutputPath(const BatchOptions& options, const std::string& source,
                            const char* extension) {
  char savePath[PATH_BUFFER_SIZE];
  int fits = options.outputDir.empty()
                 ? ComposeText(savePath, sizeof savePath, "%s", source.c_str())
                 : ComposeText(savePath, sizeof savePath, "%s%c%s", options.outputDir.c_str(),
                               PATH_SEPARATOR, PLACEHOLDER_NAME);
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

// The characters that end a path's folder part.
static const char FOLDER_ENDS[] = {'/', PATH_SEPARATOR, '\0'};

// The folder that path is written in.
static std::string BatchFolderOf(const std::string& path) {
  size_t slash = path.find_last_of(FOLDER_ENDS);
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Where path would be written: its folder's identity and its own name, so that two spellings of
// one path are the same; the path itself when the folder cannot be looked at.
static std::string BatchOutputKey(const std::string& path) {
  size_t slash = path.find_last_of(FOLDER_ENDS);
  SystemFileId id;
  if (!SystemFileIdentify(BatchFolderOf(path), &id)) return "path:" + path;
  return std::to_string(id.volume) + ":" + std::to_string(id.index) + ":" +
         SystemNameKey(path.substr(slash == std::string::npos ? 0 : slash + 1));
}

// Decides for each file whether it is worked on, skipped or refused.
static std::vector<BatchEntry> BatchPlan(const BatchOptions& options,
                                         const std::vector<std::string>& files,
                                         const BatchCommand& command) {
  std::set<SystemFileId> inputs;
  for (const std::string& file : files) {
    SystemFileId id;
    if (SystemFileIdentify(file, &id)) inputs.insert(id);
  }
  std::map<std::string, std::string> claimed;  // output key: the file that writes it
  std::vector<BatchEntry> entries;
  for (const std::string& file : files) {
    BatchEntry entry = {{file, file, std::string()}, BATCH_WORK, std::string()};
    const std::string& output = entry.file.output;
    if (command.extension != nullptr) {
      entry.file.output = BatchOutputPath(options, file, command.extension);
      SystemFileId id;
      std::string key = BatchOutputKey(output);
      if (output.empty()) {
        entry.state = BATCH_FAIL;
        entry.reason = "the output path is too long";
      } else if (SystemFileIdentify(output, &id) && inputs.count(id)) {
        entry.state = BATCH_FAIL;
        entry.reason = output + " is one of this run's input files; left alone";
      } else if (claimed.count(key)) {
        entry.state = BATCH_FAIL;
        entry.reason = output + " is the output of " + claimed[key] + "; left alone";
      } else if (!options.force && SystemPathTaken(output)) {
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
  size_t handled;   // files reported so far
  int flushFailed;  // a folder of the outputs could not be flushed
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
  std::string line = ProgressFit(prefix, name, SystemTerminalColumns(stderr) - 1);
  SystemShowOverLine(stderr, line);
  fflush(stderr);
  progressShown = 1;
}

static size_t BatchWorkerCount(const BatchOptions& options, size_t workCount) {
  size_t jobs = options.jobs > 0 ? static_cast<size_t>(options.jobs) : SystemProcessorCount();
  return jobs < workCount ? jobs : workCount;
}

// What the workers' files may expect to take at once: as asked, or half the physical memory.
static uint64_t BatchMemoryBudget(const BatchOptions& options) {
  if (options.memory > 0) return options.memory;
  uint64_t physical = SystemPhysicalMemory();
  return physical > 0 ? physical / 2 : UINT64_MAX;
}

// The work on one file, in this process or in a worker's.
static BatchTask BatchFileTask(const BatchCommand& command) {
  return [&command](const BatchFile& file) {
    BatchResult result = {0, std::string(), std::string(), 0};
    FileReplaceTakeFoundExisting();
    result.done = command.work(file, &result.reason, &result.warning);
    result.outputAppeared = !result.done && FileReplaceTakeFoundExisting();
    return result;
  };
}

// Flushes, once each, the folders the outputs were moved into, so that after a power cut every
// output reported made is there, not only its data. Returns 0 when any cannot be flushed.
static int BatchFlushFolders(const std::set<std::string>& folders) {
  int flushed = 1;
  for (const std::string& folder : folders) {
    std::string reason;
    if (!SystemFlushFolder(folder, &reason)) {
      BatchError("cannot flush the folder " + folder + ": " + reason);
      flushed = 0;
    }
  }
  return flushed;
}

// Works on the planned files and reports each in input order.
static BatchCounts BatchExecute(const BatchOptions& options, const std::vector<BatchEntry>& entries,
                                const BatchCommand& command) {
  std::vector<BatchFile> work;
  for (const BatchEntry& entry : entries) {
    if (entry.state == BATCH_WORK) work.push_back(entry.file);
  }
  BatchTask task = BatchFileTask(command);
  BatchWorkers workers;
  size_t workerCount = BatchWorkerCount(options, work.size());
  std::vector<uint64_t> peaks(work.size(), 0);
  if (workerCount > 1 && command.peak) {
    for (size_t i = 0; i < work.size(); i++) peaks[i] = command.peak(work[i]);
  }
  int parallel = workerCount > 1 && BatchWorkersStart(&workers, workerCount, work, task, peaks,
                                                      BatchMemoryBudget(options));
  int showProgress =
      !options.quiet && entries.size() > BATCH_PROGRESS_MIN_FILES && SystemIsTerminal(stderr);
  BatchCounts counts = {0, 0, 0, 0, 0};
  std::set<std::string> written;  // the folders of the outputs made
  size_t k = 0;
  for (size_t i = 0; i < entries.size(); i++) {
    // On a stop signal no more work is handed out; what the workers have in hand is finished and
    // reported, so that no output is left half made.
    if (InterruptPending() && (!parallel || k >= BatchWorkersStop(&workers))) break;
    if (showProgress) BatchShowProgress(i + 1, entries.size(), entries[i].file.name);
    BatchResult result = {0, std::string(), std::string(), 0};
    if (entries[i].state == BATCH_WORK) {
      result = parallel ? BatchWorkersNext(&workers) : task(work[k]);
      k++;
    }
    BatchReport(options, entries[i], result, &counts);
    if (result.done && command.extension != nullptr)
      written.insert(BatchFolderOf(entries[i].file.output));
  }
  if (parallel) BatchWorkersFinish(&workers);
  counts.flushFailed = !BatchFlushFolders(written);
  return counts;
}

// The output folder is checked before any file is read: a missing one would fail every file.
static int BatchOutputDirUsable(const BatchOptions& options) {
  if (options.outputDir.empty()) return 1;
  std::string reason;
  if (SystemIsFolder(options.outputDir, &reason)) return 1;
  BatchError("-o " + options.outputDir + ": " + reason);
  return 0;
}

int BatchRun(const BatchOptions& givenOptions, const std::vector<std::string>& givenFiles,
             const BatchCommand& command) {
  // Without --force, a file that appears at an output after the plan looked is kept as well: the
  // write refuses to replace it. Set before any worker starts, so that every worker keeps it.
  FileWriteKeepExisting(!givenOptions.force);
  int taskPipe, resultPipe;
  if (WorkerProcessChildPipes(&taskPipe, &resultPipe)) {
    InterruptLeaveToParent();
    WorkerServe(taskPipe, resultPipe, BatchFileTask(command));
    return EXIT_ALL_DONE;
  }
  BatchOptions options = givenOptions;
  options.outputDir = SystemPathForm(options.outputDir);
  std::vector<std::string> files;
  for (const std::string& file : givenFiles) files.push_back(SystemPathForm(file));
  if (command.extension != nullptr && !BatchOutputDirUsable(options)) return EXIT_BAD_USAGE;
  InterruptInstall();
  BatchStream stream;
  int streamed = BatchStreamBegin(&stream, options, files, command.extension != nullptr);
  // Stopped while standard input was read: nothing was written and nothing is left.
  if (streamed == BATCH_STREAM_FAILED && InterruptPending()) InterruptEnd(0, files.size());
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
    counts = {0, 0, 0, 0, 0};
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
  return counts.failed || counts.flushFailed ? EXIT_ANY_FAILED : EXIT_ALL_DONE;
}
