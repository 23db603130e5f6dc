// Worker processes on Windows: egntool started again with the same command line and two
// inherited pipes, whose handles it finds in its environment; it then serves files instead of
// running the batch. Threads here only read the workers' pipes, so that the parent can wait for
// whichever answers first; all the work is done in the workers.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/win32.h"
#include "tools/egntool/worker_process.h"

// Holds the task pipe's read end and the result pipe's write end, as "TASK:RESULT" handle values.
static const wchar_t WORKER_PIPES_VARIABLE[] = L"EGNTOOL_WORKER_PIPES";

struct WorkerProcess {
  HANDLE process;
  int taskPipe;    // write end: files to work on; -1 once closed
  int resultPipe;  // read end, read by reader
  std::thread reader;
};

struct WorkerAnswer {
  WorkerProcess* process;
  int answered;  // 0: the process has ended
  BatchResult result;
};

static std::mutex answersLock;
static std::condition_variable answersCame;
static std::deque<WorkerAnswer> answers;

static void WorkerRead(WorkerProcess* process) {
  int answered;
  do {
    WorkerAnswer answer = {process, 0, {0, std::string(), std::string(), 0}};
    answered = answer.answered = WorkerReceiveResult(process->resultPipe, &answer.result);
    std::lock_guard<std::mutex> lock(answersLock);
    answers.push_back(answer);
    answersCame.notify_one();
  } while (answered);
}

static std::wstring WorkerModulePath() {
  std::wstring path(32768, L'\0');
  DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  path.resize(length);
  return path;
}

// Starts the worker with the child's ends of the pipes inheritable for that moment only, so that
// no other worker holds them.
static HANDLE WorkerCreate(HANDLE taskRead, HANDLE resultWrite) {
  wchar_t pipes[64];
  swprintf(pipes, sizeof pipes / sizeof pipes[0], L"%lu:%lu",
           static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(taskRead)),
           static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(resultWrite)));
  std::wstring module = WorkerModulePath();
  std::wstring commandLine = GetCommandLineW();
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION created = {};
  SetHandleInformation(taskRead, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  SetHandleInformation(resultWrite, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  SetEnvironmentVariableW(WORKER_PIPES_VARIABLE, pipes);
  // No console: a worker shows nothing, and a stop from the keyboard is the parent's to handle.
  BOOL started = CreateProcessW(module.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                                CREATE_NO_WINDOW, nullptr, nullptr, &startup, &created);
  SetEnvironmentVariableW(WORKER_PIPES_VARIABLE, nullptr);
  SetHandleInformation(taskRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(resultWrite, HANDLE_FLAG_INHERIT, 0);
  if (!started) return nullptr;
  CloseHandle(created.hThread);
  return created.hProcess;
}

WorkerProcess* WorkerProcessStart(const BatchTask&) {
  HANDLE taskRead, taskWrite, resultRead, resultWrite;
  if (!CreatePipe(&taskRead, &taskWrite, nullptr, 0)) return nullptr;
  if (!CreatePipe(&resultRead, &resultWrite, nullptr, 0)) {
    CloseHandle(taskRead);
    CloseHandle(taskWrite);
    return nullptr;
  }
  HANDLE process = WorkerCreate(taskRead, resultWrite);
  CloseHandle(taskRead);
  CloseHandle(resultWrite);
  if (process == nullptr) {
    CloseHandle(taskWrite);
    CloseHandle(resultRead);
    return nullptr;
  }
  WorkerProcess* worker = new WorkerProcess;
  worker->process = process;
  worker->taskPipe = _open_osfhandle(reinterpret_cast<intptr_t>(taskWrite), _O_WRONLY | _O_BINARY);
  worker->resultPipe =
      _open_osfhandle(reinterpret_cast<intptr_t>(resultRead), _O_RDONLY | _O_BINARY);
  worker->reader = std::thread(WorkerRead, worker);
  return worker;
}

int WorkerProcessSend(WorkerProcess* process, const BatchFile& file) {
  return process->taskPipe >= 0 && WorkerSendFile(process->taskPipe, file);
}

void WorkerProcessEndTasks(WorkerProcess* process) {
  if (process->taskPipe >= 0) _close(process->taskPipe);
  process->taskPipe = -1;
}

// How the process ended, once it has: its exit code when not 0; status codes (a crash, a stop)
// in the hexadecimal form Windows shows them in.
static std::string WorkerExitDetail(HANDLE process) {
  DWORD code = 0;
  WaitForSingleObject(process, INFINITE);
  if (!GetExitCodeProcess(process, &code) || code == 0) return std::string();
  char text[40];
  snprintf(text, sizeof text, code >= 0xC0000000u ? "exit code 0x%08lX" : "exit code %lu",
           static_cast<unsigned long>(code));
  return text;
}

size_t WorkerProcessWait(const std::vector<WorkerProcess*>& processes, BatchResult* result,
                         int* answered, std::string* stopDetail) {
  WorkerAnswer answer;
  {
    std::unique_lock<std::mutex> lock(answersLock);
    answersCame.wait(lock, [] { return !answers.empty(); });
    answer = answers.front();
    answers.pop_front();
  }
  size_t at = 0;
  while (at + 1 < processes.size() && processes[at] != answer.process) at++;
  *answered = answer.answered;
  *result = answer.result;
  if (!answer.answered) {
    WorkerProcessEndTasks(answer.process);
    *stopDetail = WorkerExitDetail(answer.process->process);
  }
  return at;
}

void WorkerProcessClose(WorkerProcess* process) {
  WorkerProcessEndTasks(process);
  process->reader.join();
  {
    std::lock_guard<std::mutex> lock(answersLock);
    for (auto answer = answers.begin(); answer != answers.end();) {
      answer = answer->process == process ? answers.erase(answer) : answer + 1;
    }
  }
  _close(process->resultPipe);
  WaitForSingleObject(process->process, INFINITE);
  CloseHandle(process->process);
  delete process;
}

int WorkerProcessChildPipes(int* taskPipe, int* resultPipe) {
  wchar_t pipes[64];
  DWORD length =
      GetEnvironmentVariableW(WORKER_PIPES_VARIABLE, pipes, sizeof pipes / sizeof pipes[0]);
  if (length == 0 || length >= sizeof pipes / sizeof pipes[0]) return 0;
  SetEnvironmentVariableW(WORKER_PIPES_VARIABLE, nullptr);
  unsigned long task = 0, result = 0;
  if (swscanf(pipes, L"%lu:%lu", &task, &result) != 2) return 0;
  *taskPipe = _open_osfhandle(static_cast<intptr_t>(task), _O_RDONLY | _O_BINARY);
  *resultPipe = _open_osfhandle(static_cast<intptr_t>(result), _O_WRONLY | _O_BINARY);
  return *taskPipe >= 0 && *resultPipe >= 0;
}
