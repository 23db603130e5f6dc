// The per-file loop shared by the egntool subcommands.
#include "tools/egntool/batch.h"

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/text_compose.h"
#include "surface/zbimage.h"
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
  if (!fits || source.size() >= PATH_BUFFER_SIZE) return std::string();
  // An EGN file holds one picture, so its output name carries no number.
  MakeSaveName(savePath, source.c_str(), extension, 1, 1);
  return savePath;
}

static int BatchPathExists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

int BatchRun(const BatchOptions& options, const std::vector<std::string>& files,
             const char* extension, const BatchWork& work) {
  int showProgress =
      !options.quiet && files.size() > BATCH_PROGRESS_MIN_FILES && isatty(STDERR_FILENO);
  size_t failed = 0;
  for (size_t i = 0; i < files.size(); i++) {
    const std::string& source = files[i];
    if (showProgress) {
      fprintf(stderr, "\r\033[Kegntool: [%zu/%zu] %s", i + 1, files.size(), source.c_str());
      fflush(stderr);
      progressShown = 1;
    }
    std::string output = extension ? BatchOutputPath(options, source, extension) : std::string();
    std::string reason;
    if (extension && output.empty()) {
      BatchError(source + ": the output path is too long");
      failed++;
    } else if (!output.empty() && !options.force && BatchPathExists(output)) {
      BatchError(source + ": " + output + " exists; left alone (--force replaces it)");
      failed++;
    } else if (!work(source, output, &reason)) {
      BatchError(source + ": " + reason);
      failed++;
    }
  }
  BatchClearProgress();
  if (!options.quiet && files.size() > 1 && failed > 0) {
    fprintf(stderr, "egntool: %zu of %zu files failed\n", failed, files.size());
  }
  return failed ? EXIT_ANY_FAILED : EXIT_ALL_DONE;
}
