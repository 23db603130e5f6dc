// The per-file loop that every egntool subcommand runs: output naming, the rules for existing
// outputs and for outputs that are inputs, worker processes, one line per file that needs one,
// progress, the summary and the exit status.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

enum { EXIT_ALL_DONE = 0, EXIT_ANY_FAILED = 1, EXIT_BAD_USAGE = 2 };

enum { BATCH_JOBS_MAX = 1024 };

struct BatchOptions {
  std::string outputDir;  // empty: each output goes to its source file's own folder
  int force;              // 1: an existing output is replaced
  int quiet;              // 1: nothing but the error lines
  int verbose;            // 1: a line for each file skipped as well
  int jobs;               // worker processes; 0: one for each online processor
  int toStdout;           // 1: the one output goes to standard output
  uint64_t memory;        // bytes the workers' files may expect to take at once; 0: half the
                          // physical memory
};

// One file of a batch.
struct BatchFile {
  std::string name;    // as the user knows it: as given, or "(standard input)"
  std::string source;  // the path read
  std::string output;  // the path written; empty for a command without outputs
};

// Does the work for one file: reads file.source and, when the batch names outputs, writes
// file.output. Returns 1 on success, with *warning set to a remark the user should see, if any;
// on failure 0 with *reason set to one sentence that says why (the batch adds the file's name).
// Runs in a worker process of its own when the batch has several.
typedef std::function<int(const BatchFile& file, std::string* reason, std::string* warning)>
    BatchWork;

// The memory the work on a file is expected to take at its peak, in bytes, found without reading
// more than its header; 0 when it cannot be told.
typedef std::function<uint64_t(const BatchFile& file)> BatchPeak;

struct BatchCommand {
  const char* extension;  // of the outputs; null for a command that writes none
  const char* doneWord;   // the summary's word for a file done: "converted", "packed"...
  BatchWork work;
  BatchPeak peak;  // empty: no file takes enough to count
};

// DIR + base name of source + extension by the viewer's output-naming rule, DIR being
// options.outputDir or the source's own folder. Empty when the path does not fit a path buffer.
std::string BatchOutputPath(const BatchOptions& options, const std::string& source,
                            const char* extension);

// Runs command.work on each file, going on after a failure. "-" as the only file is standard
// input, and its output goes to standard output, as with options.toStdout. An output that exists
// is skipped unless options.force; one that is an input of this run, or the output of an earlier
// file, is refused. Returns EXIT_ALL_DONE when no file failed, EXIT_ANY_FAILED when any did,
// EXIT_BAD_USAGE when the streams asked for cannot be.
int BatchRun(const BatchOptions& options, const std::vector<std::string>& files,
             const BatchCommand& command);

// Writes "egntool: " and text as one line on standard error, above any progress line.
void BatchError(const std::string& text);
