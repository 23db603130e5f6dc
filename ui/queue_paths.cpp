// The command line's files and folders, queued so that the first one shows first.
#include "ui/queue_paths.h"

#include <string.h>

#include "ui/main_window.h"
#include "viewer/file_queue.h"
#include "viewer/folder_listing.h"

void QueueArguments(HWND hwnd, int count, char* const* paths) {
  if (count <= 0) return;
  for (int i = count; i > 0; i--) QueuePath(hwnd, paths[i - 1]);
  size_t length = strlen(paths[0]);
  if (length < sizeof openPath) {
    memcpy(openPath, paths[0], length + 1);
    MarkFolder(openPath, sizeof openPath);
  }
  ShowNextImage(hwnd, 1);
}
