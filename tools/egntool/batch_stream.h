// Standard input and output for a batch of one file. The system code reads and writes files by
// path, so standard input is first copied into a temporary file, and the output is written to a
// temporary file that is then copied to standard output.
#pragma once

#include <string>
#include <vector>

#include "tools/egntool/batch.h"

// The refusal to put binary data on a terminal.
extern const char STDOUT_TERMINAL_REFUSAL[];

enum BatchStreamState {
  BATCH_STREAM_NONE,       // the batch reads and writes files only
  BATCH_STREAM_READY,      // one file, read from stream.input and written to stream.output
  BATCH_STREAM_BAD_USAGE,  // reported: the streams asked for do not fit the files given
  BATCH_STREAM_FAILED,     // reported: a terminal, or a temporary file that cannot be had; or
                           // stopped while standard input was read (InterruptPending())
};

struct BatchStream {
  std::string folder;  // the temporary folder; empty when none was made
  std::string name;    // the file as the messages name it
  std::string input;   // the path the work reads
  std::string output;  // the path the work writes; empty for a command without outputs
  int toStdout;        // 1: output is copied to standard output once written
};

// Sets up the streams that files and options ask for: "-" as the only file reads standard input,
// and writes standard output when the command has outputs, as options.toStdout does.
BatchStreamState BatchStreamBegin(BatchStream* stream, const BatchOptions& options,
                                  const std::vector<std::string>& files, int hasOutputs);
// After the work succeeded: copies the output to standard output. Returns 0 with *reason set when
// it cannot.
int BatchStreamFinish(BatchStream* stream, std::string* reason);
// Puts the names the user knows in place of the temporary paths in text.
void BatchStreamNameTemporaries(const BatchStream& stream, std::string* text);
// Removes the temporary files; once more does nothing.
void BatchStreamEnd(BatchStream* stream);
