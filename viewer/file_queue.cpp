// The queue of files waiting to be shown, newest first, and the stepping through their images
// with the window title as status line.
#include "viewer/file_queue.h"

#include <stdlib.h>
#include <string.h>

#include "base/path_name.h"
#include "base/report.h"
#include "base/text_compose.h"
#include "egn/egn_load.h"
#include "viewer/shown_history.h"

enum { TITLE_BUFFER_SIZE = 256 };

FileQueue fileQueue;

int QueuePush(HWND hwnd, const char* path) {
  size_t length = strlen(path);
  // One allocation holds the entry and its path, so removing the entry frees both.
  QueueEntry* entry = static_cast<QueueEntry*>(malloc(sizeof(QueueEntry) + length + 1));
  if (!entry) {
    ShowError(hwnd, ERR_NOMEM, nullptr);
    return 0;
  }
  entry->path = reinterpret_cast<char*>(entry + 1);
  memcpy(entry->path, path, length + 1);
  entry->nextImage = 1;
  entry->next = fileQueue.head;
  fileQueue.head = entry;
  fileQueue.count++;
  return 1;
}

// Frees the head. The entry that becomes the head starts again from its first image, even when
// its showing was interrupted by newer pushes.
static void QueueRemoveHead(void) {
  QueueEntry* entry = fileQueue.head;
  fileQueue.head = entry->next;
  fileQueue.count--;
  free(entry);
  if (fileQueue.head) fileQueue.head->nextImage = 1;
}

int QueueShowNext(HWND hwnd, ZBimage* image, int advance) {
  if (!fileQueue.head) {
    SetWindowTextA(hwnd, "No Data");
    return 0;
  }
  if (advance == 1 && fileQueue.head->nextImage >= 2) {
    QueueRemoveHead();
    if (!fileQueue.head) return 0;
  }
  QueueEntry* entry = fileQueue.head;
  int wanted = entry->nextImage;
  entry->nextImage++;
  int result = EGNload(hwnd, image, entry->path, wanted);

  // A path too long for the title keeps its file name: the middle of its folders is left out.
  char title[TITLE_BUFFER_SIZE];
  if (result) {
    ComposeText(title, sizeof title, "(%d):[%d/%d]|", fileQueue.count, entry->nextImage - 1,
                image->imageCount);
  } else {
    ComposeText(title, sizeof title, "Error|");
  }
  size_t used = strlen(title);
  PathShortened(title + used, sizeof title - used, entry->path);
  SetWindowTextA(hwnd, title);
  // A file is remembered once, when its first image is shown.
  if (!result) {
    HistoryNoteFailed();
  } else if (wanted == 1) {
    HistoryNoteShown(hwnd, entry->path);
  }

  if (result && entry->nextImage <= image->imageCount) return result;
  QueueRemoveHead();
  return result;
}

int QueueClear(void) {
  while (fileQueue.head) QueueRemoveHead();
  return 1;
}
