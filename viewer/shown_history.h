// The paths of the pictures shown, newest first, so that the one shown before can be shown again.
#pragma once

#include "surface/zbimage.h"

// The most paths kept: the oldest is forgotten beyond it, so a long session holds no more.
enum { HISTORY_LIMIT = 1000 };

struct ShownEntry {
  ShownEntry* next;  // the path shown before this one
  char* path;        // points just past the entry, in the same allocation
};

struct ShownHistory {
  ShownEntry* head;  // the path shown last
  int count;
  // 1 while the head is the picture on screen; 0 after a load failed since, when going back
  // shows the head itself.
  int headOnScreen;
};

extern ShownHistory shownHistory;

// The queue has shown a picture of path. Returns 0 after reporting that memory ran out.
int HistoryNoteShown(HWND hwnd, const char* path);
// The queue failed to load a file: nothing of it is in the history.
void HistoryNoteFailed(void);
// Shows the picture shown before the one on screen: its path goes on the file queue in front of
// the one on screen, so that stepping forward again takes the same order. Returns what
// QueueShowNext returns; 0 without a call when nothing was shown before.
int QueueShowPrevious(HWND hwnd, ZBimage* image);
// Frees every entry. Always returns 1.
int HistoryClear(void);
