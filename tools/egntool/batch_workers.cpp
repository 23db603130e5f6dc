// Handing a batch's files to worker processes and taking their results back in order.
#include "tools/egntool/batch_workers.h"

#include "tools/egntool/worker_process.h"

static const size_t BATCH_IDLE = static_cast<size_t>(-1);

static const char WORKER_STOPPED[] = "its worker process stopped before it was done";

// Gives the worker in slot the next file, if any is left and the budget admits it; with none left
// it is told that no more come, so that it ends.
static void WorkerHand(BatchWorkers* workers, BatchWorker* slot) {
  if (workers->nextToHand >= workers->count) {
    WorkerProcessEndTasks(slot->process);
    return;
  }
  size_t index = workers->nextToHand;
  uint64_t peak = workers->peaks[index];
  if (peak > 0 && workers->admitted > 0 && workers->admitted + peak > workers->budget) return;
  // A send that fails finds a worker that has died; waiting for it will tell.
  if (WorkerProcessSend(slot->process, workers->files[index])) {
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

// Hands the next files to the idle workers, as far as the budget admits them.
static void WorkerHandIdle(BatchWorkers* workers) {
  for (BatchWorker& slot : workers->workers) {
    if (slot.process != nullptr && slot.working == BATCH_IDLE) WorkerHand(workers, &slot);
  }
}

// Fills slot with a new process, handed its first file. Returns 0 when none can be started.
static int WorkerSpawn(BatchWorkers* workers, BatchWorker* slot) {
  slot->process = WorkerProcessStart(workers->task);
  slot->working = BATCH_IDLE;
  slot->peak = 0;
  if (slot->process == nullptr) return 0;
  WorkerHand(workers, slot);
  return 1;
}

// The worker in slot has ended: the file it was working on fails, and while files are left a new
// process takes the slot.
static void WorkerBury(BatchWorkers* workers, BatchWorker* slot, const std::string& stopDetail) {
  std::string reason = WORKER_STOPPED;
  if (!stopDetail.empty()) reason += " (" + stopDetail + ")";
  WorkerProcessClose(slot->process);
  if (slot->working != BATCH_IDLE) {
    workers->lastStop = reason;
    workers->ready[slot->working] = {0, reason, std::string(), 0};
  }
  WorkerRelease(workers, slot);
  *slot = {nullptr, BATCH_IDLE, 0};
  if (workers->nextToHand < workers->count) WorkerSpawn(workers, slot);
}

// Waits for the next result of any worker, or the end of one, and files it.
static void WorkerCollect(BatchWorkers* workers) {
  std::vector<WorkerProcess*> processes;
  std::vector<BatchWorker*> slots;
  for (BatchWorker& slot : workers->workers) {
    if (slot.process == nullptr) continue;
    processes.push_back(slot.process);
    slots.push_back(&slot);
  }
  if (processes.empty()) {
    // No process is left to do the rest.
    std::string reason =
        workers->lastStop.empty() ? "no worker process could be started" : workers->lastStop;
    for (; workers->nextToHand < workers->count; workers->nextToHand++)
      workers->ready[workers->nextToHand] = {0, reason, std::string(), 0};
    return;
  }
  BatchResult result = {0, std::string(), std::string(), 0};
  int answered = 0;
  std::string stopDetail;
  BatchWorker* slot = slots[WorkerProcessWait(processes, &result, &answered, &stopDetail)];
  if (!answered || slot->working == BATCH_IDLE) {
    WorkerBury(workers, slot, stopDetail);
  } else {
    workers->ready[slot->working] = result;
    WorkerRelease(workers, slot);
  }
  WorkerHandIdle(workers);
}

int BatchWorkersStart(BatchWorkers* workers, size_t workerCount,
                      const std::vector<BatchFile>& files, const BatchTask& task,
                      const std::vector<uint64_t>& peaks, uint64_t budget) {
  workers->files = files;
  workers->task = task;
  workers->count = files.size();
  workers->nextToHand = 0;
  workers->nextToTake = 0;
  workers->peaks = peaks;
  workers->budget = budget;
  workers->admitted = 0;
  workers->workers.assign(workerCount, {nullptr, BATCH_IDLE, 0});
  size_t started = 0;
  for (BatchWorker& slot : workers->workers)
    started += static_cast<size_t>(WorkerSpawn(workers, &slot));
  return started > 0;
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
    if (slot.process != nullptr) WorkerProcessClose(slot.process);
  }
  workers->workers.clear();
}
