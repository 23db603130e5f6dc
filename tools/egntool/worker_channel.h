// What a batch's parent and its worker processes say to each other over two pipes: the parent
// sends a file to work on, the worker answers with one result for each. Records are a byte for
// done (bit 0) and for an output that appeared meanwhile (bit 1), then texts as a 32-bit length
// and their bytes, so that a worker that dies mid-record is seen
// as one that ended.
#pragma once

#include <functional>
#include <string>

#include "tools/egntool/batch.h"

// What became of one file's work.
struct BatchResult {
  int done;             // 1 when the work succeeded
  std::string reason;   // why it did not
  std::string warning;  // a remark on a file that was done; may be empty
  int outputAppeared;   // 1 when it failed only because another program made its output meanwhile
};

// Does the work for one file.
typedef std::function<BatchResult(const BatchFile& file)> BatchTask;

// Each returns 0 when the pipe ends or fails before the whole record has moved.
int WorkerSendFile(int fd, const BatchFile& file);
int WorkerReceiveResult(int fd, BatchResult* result);

// The worker's side: a file in, task done, its result out, until the task pipe closes.
void WorkerServe(int taskPipe, int resultPipe, const BatchTask& task);
