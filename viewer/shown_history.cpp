// The pictures shown, newest first, and going back through them by way of the file queue.
#include "viewer/shown_history.h"

#include <stdlib.h>
#include <string.h>

#include "base/report.h"
#include "viewer/file_queue.h"

ShownHistory shownHistory;

static void ForgetOldest(void) {
  ShownEntry** link = &shownHistory.head;
  while ((*link)->next != nullptr) link = &(*link)->next;
  free(*link);
  *link = nullptr;
  shownHistory.count--;
}

int HistoryNoteShown(HWND hwnd, const char* path) {
  size_t length = strlen(path);
  ShownEntry* entry = static_cast<ShownEntry*>(malloc(sizeof(ShownEntry) + length + 1));
  if (entry == nullptr) {
    ShowError(hwnd, ERR_NOMEM, nullptr);
    shownHistory.headOnScreen = 0;
    return 0;
  }
  entry->path = reinterpret_cast<char*>(entry + 1);
  memcpy(entry->path, path, length + 1);
  entry->next = shownHistory.head;
  shownHistory.head = entry;
  shownHistory.count++;
  shownHistory.headOnScreen = 1;
  if (shownHistory.count > HISTORY_LIMIT) ForgetOldest();
  return 1;
}

void HistoryNoteFailed(void) { shownHistory.headOnScreen = 0; }

// Puts the head's path on the file queue and forgets it here: the queue has it now.
static void RequeueHead(HWND hwnd) {
  ShownEntry* entry = shownHistory.head;
  QueuePush(hwnd, entry->path);
  shownHistory.head = entry->next;
  shownHistory.count--;
  free(entry);
}

int QueueShowPrevious(HWND hwnd, ZBimage* image) {
  if (shownHistory.head == nullptr) return 0;
  if (shownHistory.headOnScreen) {
    if (shownHistory.head->next == nullptr) return 0;
    RequeueHead(hwnd);
  }
  RequeueHead(hwnd);
  return QueueShowNext(hwnd, image, 1);
}

int HistoryClear(void) {
  while (shownHistory.head != nullptr) {
    ShownEntry* entry = shownHistory.head;
    shownHistory.head = entry->next;
    free(entry);
  }
  shownHistory.count = 0;
  shownHistory.headOnScreen = 0;
  return 1;
}
