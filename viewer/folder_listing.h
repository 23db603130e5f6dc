// Files and folders given on the command line or dropped on the window, put on the file queue.
#pragma once

#include <stddef.h>

#include "platform/win32.h"

// Queues a file as it is, or a folder's EGN files (".EGN" in any case) so that they show in name
// order. A path that cannot be read is queued too: the loader reports it when its turn comes.
void QueuePath(HWND hwnd, const char* path);

// Ends the path in buffer (bufferSize bytes) with a separator when it names a folder and the
// separator fits: the open dialog and the first save then take the folder itself.
void MarkFolder(char* buffer, size_t bufferSize);
