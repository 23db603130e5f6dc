// The one message queue: posted messages in order, then WM_QUIT, then WM_PAINT for windows that
// need painting (synthesised, never queued), as GetMessageA takes them on Windows.
#include <stdlib.h>

#include "platform/host/host.h"
#include "platform/wm/wm_internal.h"

struct QueuedMessage {
  QueuedMessage* next;
  MSG msg;
};

static QueuedMessage* queueHead;
static QueuedMessage* queueTail;
static int quitPending;
static int quitCode;

int WmPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
  QueuedMessage* entry = static_cast<QueuedMessage*>(calloc(1, sizeof(QueuedMessage)));
  if (entry == nullptr) return 0;
  entry->msg.hwnd = hwnd;
  entry->msg.message = message;
  entry->msg.wParam = wParam;
  entry->msg.lParam = lParam;
  entry->msg.time = time;
  if (queueTail != nullptr) {
    queueTail->next = entry;
  } else {
    queueHead = entry;
  }
  queueTail = entry;
  return 1;
}

int WmTakeMessage(MSG* msg, int takeQuit) {
  if (queueHead != nullptr) {
    QueuedMessage* entry = queueHead;
    queueHead = entry->next;
    if (queueHead == nullptr) queueTail = nullptr;
    *msg = entry->msg;
    free(entry);
    return 1;
  }
  if (quitPending) {
    if (!takeQuit) return 0;
    quitPending = 0;
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(quitCode);
    return 1;
  }
  for (const WmWindow* window = WmFirstWindow(); window != nullptr; window = window->next) {
    if (WmNeedsPaint(window)) {
      *msg = MSG{};
      msg->hwnd = window->handle;
      msg->message = WM_PAINT;
      return 1;
    }
  }
  return 0;
}

int WmQuitPending(int* exitCode) {
  if (quitPending && exitCode != nullptr) *exitCode = quitCode;
  return quitPending;
}

// A WM_DROPFILES that is never delivered still owns its drop.
static void FreeEntry(QueuedMessage* entry) {
  if (entry->msg.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(entry->msg.wParam));
  free(entry);
}

void WmDiscardMessages(HWND hwnd) {
  QueuedMessage** link = &queueHead;
  queueTail = nullptr;
  while (*link != nullptr) {
    QueuedMessage* entry = *link;
    if (entry->msg.hwnd == hwnd) {
      *link = entry->next;
      FreeEntry(entry);
    } else {
      queueTail = entry;
      link = &entry->next;
    }
  }
}

void WmResetQueue(void) {
  while (queueHead != nullptr) {
    QueuedMessage* next = queueHead->next;
    FreeEntry(queueHead);
    queueHead = next;
  }
  queueTail = nullptr;
  quitPending = 0;
  quitCode = 0;
}

// When no input will ever come the session ends: every window is destroyed (its WM_DESTROY
// usually posts the quit), and the loop ends with exit code 0 if nothing posted one.
static void EndSession(void) {
  WmDestroyAllWindows();
  if (!quitPending) PostQuitMessage(0);
}

// The filters are not supported: the system always takes every message of the thread.
BOOL WINAPI GetMessageA(LPMSG msg, HWND, UINT, UINT) {
  if (msg == nullptr) return -1;
  while (!WmTakeMessage(msg, 1)) {
    if (!HostWaitForInput()) EndSession();
  }
  return msg->message != WM_QUIT;
}

BOOL WINAPI TranslateMessage(const MSG*) { return TRUE; }

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (msg == nullptr) return 0;
  return WmCallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return WmCallProc(hwnd, message, wParam, lParam);
}

// A null window posts a thread message, which DispatchMessageA hands to no procedure.
BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != nullptr && WmFindWindow(hwnd) == nullptr) return FALSE;
  return WmPost(hwnd, message, wParam, lParam, 0) ? TRUE : FALSE;
}

void WINAPI PostQuitMessage(int exitCode) {
  quitPending = 1;
  quitCode = exitCode;
}
