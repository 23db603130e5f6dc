// Worker processes by fork: the child runs the work it was forked with on the files its task pipe
// brings.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "tools/egntool/interrupt.h"
#include "tools/egntool/worker_process.h"

struct WorkerProcess {
  pid_t pid;
  int taskPipe;    // write end: files to work on; -1 once closed
  int resultPipe;  // read end: one result for each file
};

// The processes running, so that a new child closes their pipes: a worker must see its own task
// pipe end when the parent closes it.
static std::vector<WorkerProcess*> running;

WorkerProcess* WorkerProcessStart(const BatchTask& task) {
  int tasks[2], results[2];
  if (pipe(tasks) != 0) return nullptr;
  if (pipe(results) != 0) {
    close(tasks[0]);
    close(tasks[1]);
    return nullptr;
  }
  // A write to the task pipe of a worker that died must fail, not end egntool.
  if (running.empty()) signal(SIGPIPE, SIG_IGN);
  // Whatever the parent has buffered must not be written again by a worker.
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    InterruptLeaveToParent();
    for (const WorkerProcess* other : running) {
      if (other->taskPipe >= 0) close(other->taskPipe);
      close(other->resultPipe);
    }
    close(tasks[1]);
    close(results[0]);
    WorkerServe(tasks[0], results[1], task);
    _exit(0);
  }
  close(tasks[0]);
  close(results[1]);
  if (pid < 0) {
    close(tasks[1]);
    close(results[0]);
    if (running.empty()) signal(SIGPIPE, SIG_DFL);
    return nullptr;
  }
  WorkerProcess* process = new WorkerProcess{pid, tasks[1], results[0]};
  running.push_back(process);
  return process;
}

int WorkerProcessSend(WorkerProcess* process, const BatchFile& file) {
  return process->taskPipe >= 0 && WorkerSendFile(process->taskPipe, file);
}

void WorkerProcessEndTasks(WorkerProcess* process) {
  if (process->taskPipe >= 0) close(process->taskPipe);
  process->taskPipe = -1;
}

size_t WorkerProcessWait(const std::vector<WorkerProcess*>& processes, BatchResult* result,
                         int* answered, std::string* stopDetail) {
  std::vector<pollfd> polled;
  for (const WorkerProcess* process : processes) polled.push_back({process->resultPipe, POLLIN, 0});
  while (poll(polled.data(), polled.size(), -1) < 0 && errno == EINTR) {
  }
  size_t at = 0;
  while (at + 1 < polled.size() && polled[at].revents == 0) at++;
  *answered = WorkerReceiveResult(processes[at]->resultPipe, result);
  if (*answered) return at;
  WorkerProcessEndTasks(processes[at]);
  int status = 0;
  if (waitpid(processes[at]->pid, &status, 0) == processes[at]->pid && WIFSIGNALED(status))
    *stopDetail = strsignal(WTERMSIG(status));
  processes[at]->pid = 0;
  return at;
}

void WorkerProcessClose(WorkerProcess* process) {
  WorkerProcessEndTasks(process);
  close(process->resultPipe);
  if (process->pid != 0) waitpid(process->pid, nullptr, 0);
  running.erase(std::find(running.begin(), running.end(), process));
  if (running.empty()) signal(SIGPIPE, SIG_DFL);
  delete process;
}

int WorkerProcessChildPipes(int*, int*) { return 0; }
