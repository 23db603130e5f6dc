// The platform's part of a batch's worker processes: starting one with its two pipes, waiting for
// whichever answers or ends first, and why one ended. A worker is egntool itself: forked where
// the system can fork, started again in its worker mode on Windows.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "tools/egntool/worker_channel.h"

struct WorkerProcess;

// Starts a worker process that runs task on each file sent to it. Returns null when it cannot.
WorkerProcess* WorkerProcessStart(const BatchTask& task);
// Sends file to the process. Returns 0 when the pipe fails: the process has ended, which
// WorkerProcessWait tells.
int WorkerProcessSend(WorkerProcess* process, const BatchFile& file);
// Sends no more files: the process ends after the one it has in hand.
void WorkerProcessEndTasks(WorkerProcess* process);
// Waits until one of processes (at least one) answers or ends, and returns its position. With
// *answered 1, *result is its answer; with 0 it has ended, and *stopDetail says how when the
// system tells (a signal, an exit code), empty otherwise.
size_t WorkerProcessWait(const std::vector<WorkerProcess*>& processes, BatchResult* result,
                         int* answered, std::string* stopDetail);
// Sends no more files, waits for the process to end and frees it.
void WorkerProcessClose(WorkerProcess* process);

// In a worker started as a program of its own: 1 with its two pipes; 0 in any other process.
int WorkerProcessChildPipes(int* taskPipe, int* resultPipe);
