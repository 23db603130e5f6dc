// The per-file loop that every egntool subcommand runs: output naming, the existing-output rule,
// one error line per failed file, progress and the exit status.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum { EXIT_ALL_DONE = 0, EXIT_ANY_FAILED = 1, EXIT_BAD_USAGE = 2 };

struct BatchOptions {
  std::string outputDir;  // empty: each output goes to its source file's own folder
  int force;              // 1: an existing output is replaced
  int quiet;              // 1: nothing but the error lines
};

// Does the work for one file: reads source and, when the batch names outputs, writes output
// (empty otherwise). Returns 1 on success; on failure 0 with *reason set to one sentence that
// says why (the batch adds the file's name).
typedef std::function<int(const std::string& source, const std::string& output,
                          std::string* reason)>
    BatchWork;

// DIR + base name of source + extension by the viewer's output-naming rule, DIR being
// options.outputDir or the source's own folder. Empty when the path does not fit a path buffer.
std::string BatchOutputPath(const BatchOptions& options, const std::string& source,
                            const char* extension);

// Runs work on each file in order, going on after a failure. With extension not null each file's
// output is BatchOutputPath(options, file, extension), and an existing output is left alone and
// reported as a failure unless options.force; with extension null work gets an empty output.
// Returns EXIT_ALL_DONE when every file succeeded, EXIT_ANY_FAILED otherwise.
int BatchRun(const BatchOptions& options, const std::vector<std::string>& files,
             const char* extension, const BatchWork& work);

// Writes "egntool: " and text as one line on standard error, above any progress line.
void BatchError(const std::string& text);
