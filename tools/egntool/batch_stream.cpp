// Standard input and output for a batch of one file, through temporary files.
#include "tools/egntool/batch_stream.h"

#include <stdio.h>
#include <string.h>

#include <vector>

#include "base/path_separator.h"
#include "tools/egntool/interrupt.h"
#include "tools/egntool/standard_output.h"
#include "tools/egntool/system.h"
#include "tools/egntool/system_reason.h"

static const char STDIN_NAME[] = "(standard input)";
static const char STDOUT_NAME[] = "(standard output)";

// Copies everything from in to out. Returns 0 with the system's reason set when reading or
// writing fails.
static int StreamCopy(FILE* in, FILE* out) {
  std::vector<char> buffer(1 << 16);
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), in)) > 0) {
    if (fwrite(buffer.data(), 1, got, out) != got) return 0;
  }
  return !ferror(in) && fflush(out) == 0;
}

// Copies standard input to out, ending at once when a stop is asked. Returns 0 with the system's
// reason set when reading or writing fails, or with InterruptPending() when stopped.
static int StreamCopyStandardInput(FILE* out) {
  std::vector<char> buffer(1 << 16);
  long got;
  while ((got = InterruptibleInputRead(buffer.data(), buffer.size())) > 0) {
    if (fwrite(buffer.data(), 1, static_cast<size_t>(got), out) != static_cast<size_t>(got)) {
      return 0;
    }
  }
  return got == 0 && fflush(out) == 0;
}

static int StreamCopyInput(const std::string& path) {
  SystemReasonClear();
  FILE* file = fopen(path.c_str(), "wb");
  int copied = file != nullptr && StreamCopyStandardInput(file);
  std::string reason = SystemReason();
  if (file != nullptr && fclose(file) != 0 && copied) {
    copied = 0;
    reason = SystemReason();
  }
  // A stop is told by the batch's end, as stopped batches tell it.
  if (!copied && !InterruptPending()) {
    BatchError("cannot read standard input" + (reason.empty() ? std::string() : ": " + reason));
  }
  return copied;
}

static void StreamRemoveTemporaries(const BatchStream& stream) {
  if (stream.input != stream.name) remove(stream.input.c_str());
  if (!stream.output.empty()) remove(stream.output.c_str());
  SystemRemoveFolder(stream.folder);
}

const char STDOUT_TERMINAL_REFUSAL[] = "refusing to write to a terminal; redirect standard output";

BatchStreamState BatchStreamBegin(BatchStream* stream, const BatchOptions& options,
                                  const std::vector<std::string>& files, int hasOutputs) {
  int fromStdin = 0;
  for (const std::string& file : files) fromStdin |= file == "-";
  if (fromStdin && files.size() != 1) {
    BatchError("- (standard input) can only be the one file");
    return BATCH_STREAM_BAD_USAGE;
  }
  if (options.toStdout && files.size() != 1) {
    BatchError("--stdout writes one output: give one file");
    return BATCH_STREAM_BAD_USAGE;
  }
  stream->toStdout = hasOutputs && (fromStdin || options.toStdout);
  if (!fromStdin && !stream->toStdout) return BATCH_STREAM_NONE;
  if (stream->toStdout && SystemIsTerminal(stdout)) {
    BatchError(STDOUT_TERMINAL_REFUSAL);
    return BATCH_STREAM_FAILED;
  }
  std::string reason;
  if (!SystemMakeTempFolder(&stream->folder, &reason)) {
    BatchError(reason);
    return BATCH_STREAM_FAILED;
  }
  // Pictures are bytes: no line end or end-of-file mark may be translated on the way.
  SystemBinaryStreams();
  stream->name = fromStdin ? STDIN_NAME : files[0];
  stream->input = fromStdin ? stream->folder + PATH_SEPARATOR + "input" : files[0];
  stream->output = stream->toStdout ? stream->folder + PATH_SEPARATOR + "output" : std::string();
  if (fromStdin && !StreamCopyInput(stream->input)) {
    BatchStreamEnd(stream);
    return BATCH_STREAM_FAILED;
  }
  return BATCH_STREAM_READY;
}

int BatchStreamFinish(BatchStream* stream, std::string* reason) {
  if (!stream->toStdout) return 1;
  SystemReasonClear();
  FILE* file = fopen(stream->output.c_str(), "rb");
  // The open file is all the copy needs: should the reader go away and end the program during
  // it, no temporary file is left. Windows removes an open file only once it is closed, and its
  // folder only then: they are removed again after the copy.
  StreamRemoveTemporaries(*stream);
  int copied = file != nullptr && StreamCopy(file, stdout);
  if (!copied) {
    *reason = StandardOutputFailureText();
    StandardOutputFailed();
  }
  if (file != nullptr) fclose(file);
  BatchStreamEnd(stream);
  return copied;
}

static void StreamReplaceAll(std::string* text, const std::string& from, const char* to) {
  if (from.empty()) return;
  for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at)) {
    text->replace(at, from.size(), to);
    at += strlen(to);
  }
}

void BatchStreamNameTemporaries(const BatchStream& stream, std::string* text) {
  if (stream.input != stream.name) StreamReplaceAll(text, stream.input, STDIN_NAME);
  StreamReplaceAll(text, stream.output, STDOUT_NAME);
}

void BatchStreamEnd(BatchStream* stream) {
  if (stream->folder.empty()) return;
  StreamRemoveTemporaries(*stream);
  stream->folder.clear();
}
