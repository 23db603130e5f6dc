// The records between a batch's parent and its workers.
#include "tools/egntool/worker_channel.h"

#include <errno.h>
#include <stdint.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// Moves all length bytes through the pipe: sends them when sending is 1, receives them otherwise.
// Returns 0 when the pipe ends or fails first.
static int WorkerTransfer(int fd, void* data, size_t length, int sending) {
  char* bytes = static_cast<char*>(data);
  while (length > 0) {
    // A pipe takes at most this much in one call on every platform.
    unsigned part = length < (1u << 30) ? static_cast<unsigned>(length) : 1u << 30;
    auto moved = sending ? write(fd, bytes, part) : read(fd, bytes, part);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return 0;
    bytes += moved;
    length -= static_cast<size_t>(moved);
  }
  return 1;
}

static int WorkerSendText(int fd, const std::string& text) {
  uint32_t length = static_cast<uint32_t>(text.size());
  return WorkerTransfer(fd, &length, sizeof length, 1) &&
         WorkerTransfer(fd, const_cast<char*>(text.data()), length, 1);
}

static int WorkerReceiveText(int fd, std::string* text) {
  uint32_t length;
  if (!WorkerTransfer(fd, &length, sizeof length, 0)) return 0;
  text->resize(length);
  return length == 0 || WorkerTransfer(fd, &(*text)[0], length, 0);
}

int WorkerSendFile(int fd, const BatchFile& file) {
  return WorkerSendText(fd, file.name) && WorkerSendText(fd, file.source) &&
         WorkerSendText(fd, file.output);
}

static int WorkerReceiveFile(int fd, BatchFile* file) {
  return WorkerReceiveText(fd, &file->name) && WorkerReceiveText(fd, &file->source) &&
         WorkerReceiveText(fd, &file->output);
}

static int WorkerSendResult(int fd, const BatchResult& result) {
  unsigned char done = static_cast<unsigned char>(result.done | result.outputAppeared << 1);
  return WorkerTransfer(fd, &done, 1, 1) && WorkerSendText(fd, result.reason) &&
         WorkerSendText(fd, result.warning);
}

int WorkerReceiveResult(int fd, BatchResult* result) {
  unsigned char done = 0;
  if (!WorkerTransfer(fd, &done, 1, 0) || !WorkerReceiveText(fd, &result->reason) ||
      !WorkerReceiveText(fd, &result->warning)) {
    return 0;
  }
  result->done = done & 1;
  result->outputAppeared = done >> 1 & 1;
  return 1;
}

void WorkerServe(int taskPipe, int resultPipe, const BatchTask& task) {
  BatchFile file;
  while (WorkerReceiveFile(taskPipe, &file)) {
    if (!WorkerSendResult(resultPipe, task(file))) return;
  }
}
