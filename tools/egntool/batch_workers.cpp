// Worker processes for a batch. The parent writes an index to a worker's task pipe; the worker
// answers with one record on its result pipe: a byte for done, then the reason and the warning,
// each as a 32-bit length and its bytes. A worker ends when its task pipe is closed.
#include "tools/egntool/batch_workers.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/egntool/interrupt.h"

static const size_t BATCH_IDLE = static_cast<size_t>(-1);

// Moves all length bytes through the pipe: sends them when sending is 1, receives them otherwise.
// Returns 0 when the pipe ends or fails first.
static int WorkerTransfer(int fd, void* data, size_t length, int sending) {
  char* bytes = static_cast<char*>(data);
  while (length > 0) {
    ssize_t moved = sending ? write(fd, bytes, length) : read(fd, bytes, length);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return 0;
    bytes += moved;
    length -= static_cast<size_t>(moved);
  }
  return 1;
}

static int WorkerWriteAll(int fd, const void* data, size_t length) {
  return WorkerTransfer(fd, const_cast<void*>(data), length, 1);
}

static int WorkerReadAll(int fd, void* data, size_t length) {
  return WorkerTransfer(fd, data, length, 0);
}

static int WorkerSendText(int fd, const std::string& text) {
  uint32_t length = static_cast<uint32_t>(text.size());
  return WorkerWriteAll(fd, &length, sizeof length) && WorkerWriteAll(fd, text.data(), length);
}

static int WorkerReceiveText(int fd, std::string* text) {
  uint32_t length;
  if (!WorkerReadAll(fd, &length, sizeof length)) return 0;
  text->resize(length);
  return length == 0 || WorkerReadAll(fd, &(*text)[0], length);
}

// The worker's loop: an index in, its result out, until the task pipe closes.
static void WorkerServe(int taskPipe, int resultPipe, const BatchTask& task) {
  size_t index;
  while (WorkerReadAll(taskPipe, &index, sizeof index)) {
    BatchResult result = task(index);
    // Bit 0: done; bit 1: the output appeared meanwhile.
    unsigned char done = static_cast<unsigned char>(result.done | result.outputAppeared << 1);
    if (!WorkerWriteAll(resultPipe, &done, 1) || !WorkerSendText(resultPipe, result.reason) ||
        !WorkerSendText(resultPipe, result.warning)) {
      return;
    }
  }
}

// Starts a process in slot. Returns 0 when it cannot.
static int WorkerSpawn(BatchWorkers* workers, BatchWorker* slot) {
  int tasks[2], results[2];
  if (pipe(tasks) != 0) return 0;
  if (pipe(results) != 0) {
    close(tasks[0]);
    close(tasks[1]);
    return 0;
  }
  // Whatever the parent has buffered must not be written again by a worker.
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    InterruptLeaveToParent();
    for (const BatchWorker& other : workers->workers) {
      if (other.pid == 0) continue;
      close(other.taskPipe);
      close(other.resultPipe);
    }
    close(tasks[1]);
    close(results[0]);
    WorkerServe(tasks[0], results[1], workers->task);
    _exit(0);
  }
  close(tasks[0]);
  close(results[1]);
  if (pid < 0) {
    close(tasks[1]);
    close(results[0]);
    return 0;
  }
  *slot = {pid, tasks[1], results[0], BATCH_IDLE, 0};
  return 1;
}

// Gives the worker in slot the next index, if any is left and the budget admits it; with none
// left its task pipe is closed so that it ends.
static void WorkerHand(BatchWorkers* workers, BatchWorker* slot) {
  if (workers->nextToHand >= workers->count) {
    if (slot->taskPipe >= 0) close(slot->taskPipe);
    slot->taskPipe = -1;
    return;
  }
  size_t index = workers->nextToHand;
  uint64_t peak = workers->peaks[index];
  if (peak > 0 && workers->admitted > 0 && workers->admitted + peak > workers->budget) return;
  // A write that fails finds a worker that has died; its result pipe will tell.
  if (slot->taskPipe >= 0 && WorkerWriteAll(slot->taskPipe, &index, sizeof index)) {
    slot->working = index;
    slot->peak = peak;
    workers->admitted += peak;
    workers->nextToHand++;
  }
}

// The file in slot's hand is done with: its memory is free for the next ones.
static void WorkerRelease(BatchWorkers* workers, BatchWorker* slot) {
  workers->admitted -= slot->peak;
  slot->peak = 0;
  slot->working = BATCH_IDLE;
}

// Hands the next indices to the idle workers, as far as the budget admits them.
static void WorkerHandIdle(BatchWorkers* workers) {
  for (BatchWorker& slot : workers->workers) {
    if (slot.pid != 0 && slot.working == BATCH_IDLE && slot.taskPipe >= 0)
      WorkerHand(workers, &slot);
  }
}

// Why a worker's results stopped coming; the worker is waited for.
static std::string WorkerStopReason(pid_t pid) {
  int status = 0;
  char text[96];
  snprintf(text, sizeof text, "its worker process stopped before it was done");
  if (waitpid(pid, &status, 0) == pid && WIFSIGNALED(status)) {
    snprintf(text, sizeof text, "its worker process stopped before it was done (%s)",
             strsignal(WTERMSIG(status)));
  }
  return text;
}

// The worker in slot has ended: the file it was working on fails, and while files are left a new
// process takes the slot.
static void WorkerBury(BatchWorkers* workers, BatchWorker* slot) {
  if (slot->taskPipe >= 0) close(slot->taskPipe);
  close(slot->resultPipe);
  std::string reason = WorkerStopReason(slot->pid);
  if (slot->working != BATCH_IDLE) {
    workers->lastStop = reason;
    workers->ready[slot->working] = {0, reason, std::string(), 0};
  }
  WorkerRelease(workers, slot);
  *slot = {0, -1, -1, BATCH_IDLE, 0};
  if (workers->nextToHand < workers->count) WorkerSpawn(workers, slot);
}

// Waits for the next result of any worker, or the end of one, and files it.
static void WorkerCollect(BatchWorkers* workers) {
  std::vector<pollfd> polled;
  std::vector<BatchWorker*> polledSlots;
  for (BatchWorker& slot : workers->workers) {
    if (slot.pid == 0) continue;
    polled.push_back({slot.resultPipe, POLLIN, 0});
    polledSlots.push_back(&slot);
  }
  if (polled.empty()) {
    // No process is left to do the rest.
    std::string reason =
        workers->lastStop.empty() ? "no worker process could be started" : workers->lastStop;
    for (; workers->nextToHand < workers->count; workers->nextToHand++)
      workers->ready[workers->nextToHand] = {0, reason, std::string(), 0};
    return;
  }
  if (poll(polled.data(), polled.size(), -1) < 0) return;
  for (size_t i = 0; i < polled.size(); i++) {
    if (polled[i].revents == 0) continue;
    BatchWorker* slot = polledSlots[i];
    BatchResult result = {0, std::string(), std::string(), 0};
    unsigned char done = 0;
    if (!WorkerReadAll(slot->resultPipe, &done, 1) ||
        !WorkerReceiveText(slot->resultPipe, &result.reason) ||
        !WorkerReceiveText(slot->resultPipe, &result.warning)) {
      WorkerBury(workers, slot);
      continue;
    }
    result.done = done & 1;
    result.outputAppeared = done >> 1 & 1;
    workers->ready[slot->working] = result;
    WorkerRelease(workers, slot);
  }
  WorkerHandIdle(workers);
}

int BatchWorkersStart(BatchWorkers* workers, size_t workerCount, size_t count,
                      const BatchTask& task, const std::vector<uint64_t>& peaks, uint64_t budget) {
  workers->task = task;
  workers->count = count;
  workers->nextToHand = 0;
  workers->nextToTake = 0;
  workers->peaks = peaks;
  workers->budget = budget;
  workers->admitted = 0;
  workers->workers.assign(workerCount, {0, -1, -1, BATCH_IDLE, 0});
  // A write to the task pipe of a worker that died must fail, not end egntool.
  signal(SIGPIPE, SIG_IGN);
  size_t started = 0;
  for (BatchWorker& slot : workers->workers) {
    if (!WorkerSpawn(workers, &slot)) continue;
    started++;
    WorkerHand(workers, &slot);
  }
  if (started > 0) return 1;
  signal(SIGPIPE, SIG_DFL);
  return 0;
}

BatchResult BatchWorkersNext(BatchWorkers* workers) {
  while (workers->ready.count(workers->nextToTake) == 0) WorkerCollect(workers);
  auto found = workers->ready.find(workers->nextToTake++);
  BatchResult result = found->second;
  workers->ready.erase(found);
  return result;
}

size_t BatchWorkersStop(BatchWorkers* workers) {
  workers->count = workers->nextToHand;
  return workers->count;
}

void BatchWorkersFinish(BatchWorkers* workers) {
  for (BatchWorker& slot : workers->workers) {
    if (slot.pid == 0) continue;
    if (slot.taskPipe >= 0) close(slot.taskPipe);
    close(slot.resultPipe);
    waitpid(slot.pid, nullptr, 0);
  }
  workers->workers.clear();
  signal(SIGPIPE, SIG_DFL);
}
