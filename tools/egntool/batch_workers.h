// Running a batch's files in worker processes. The system code keeps global state (the image
// record's host, the recorded messages), so each worker is a process of its own. The parent hands
// each idle worker the next file, so a slow picture holds up only its own worker, and gives the
// results back in the order of the files. A file is handed out only while the expected peaks of
// the files in hand, its own with them, stay within the memory budget; one over the budget is
// handed out when no other file is in hand, and so runs alone.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "tools/egntool/worker_channel.h"

struct WorkerProcess;

struct BatchWorker {
  WorkerProcess* process;  // null: the slot has no process
  size_t working;          // the file handed out and not yet answered; BATCH_IDLE when none
  uint64_t peak;           // the expected peak of that file's work
};

struct BatchWorkers {
  std::vector<BatchWorker> workers;
  std::vector<BatchFile> files;
  BatchTask task;
  size_t count;                         // files 0 to count - 1 are handed out
  size_t nextToHand;                    // the next file to give out
  size_t nextToTake;                    // the next file BatchWorkersNext gives the result of
  std::map<size_t, BatchResult> ready;  // results that came before their turn
  std::string lastStop;                 // why the last worker that died did
  std::vector<uint64_t> peaks;          // each file's expected peak memory in bytes
  uint64_t budget;                      // the most the files in hand may expect at once
  uint64_t admitted;                    // what the files in hand expect
};

// Starts workerCount processes (at least 2) to run task on files, whose expected peaks are peaks
// (one for each file) within budget bytes. Returns 0, with nothing left running, when no process
// can be made; the caller then does the work itself.
int BatchWorkersStart(BatchWorkers* workers, size_t workerCount,
                      const std::vector<BatchFile>& files, const BatchTask& task,
                      const std::vector<uint64_t>& peaks, uint64_t budget);
// The result for the next file, in order. A worker that dies fails the file it was working on,
// saying so, and a new one takes its place.
BatchResult BatchWorkersNext(BatchWorkers* workers);
// Hands out no more files: each worker ends after the one it has in hand. Returns how many files
// were handed out, all of whose results BatchWorkersNext still gives.
size_t BatchWorkersStop(BatchWorkers* workers);
// Ends the workers and waits for them.
void BatchWorkersFinish(BatchWorkers* workers);
