// The files waiting to be shown, newest first, and the stepping through them.
#pragma once

#include "surface/zbimage.h"

struct QueueEntry {
  QueueEntry* next;  // the entry pushed before this one
  int nextImage;     // 1-based number of the image to show next
  char* path;        // points just past the entry, in the same allocation
};

struct FileQueue {
  QueueEntry* head;  // the entry pushed last, shown next
  int count;
};

extern FileQueue fileQueue;

// Returns 1 when path was queued; 0 after reporting that memory ran out.
int QueuePush(HWND hwnd, const char* path);
// Loads the next image into image and sets the window title. advance 1 gives up the rest of the
// file being shown. Returns 1 when an image was loaded and shown.
int QueueShowNext(HWND hwnd, ZBimage* image, int advance);
// Frees every entry. Always returns 1.
int QueueClear(void);
