// Files and folders given on the command line or dropped on the window, put on the file queue, and
// the folder listing behind it, which egntool takes for its folder arguments.
#pragma once

#include <stddef.h>

#include "platform/win32.h"

// Queues a file as it is, or a folder's EGN files (".EGN" in any case) so that they show in name
// order. A path that cannot be read is queued too: the loader reports it when its turn comes.
void QueuePath(HWND hwnd, const char* path);

// Ends the path in buffer (bufferSize bytes) with a separator when it names a folder and the
// separator fits: the open dialog and the first save then take the folder itself.
void MarkFolder(char* buffer, size_t bufferSize);

// 1 when path names a folder (or a link to one).
int FolderIsFolder(const char* path);

struct NameList {
  char** names;  // malloc'd, each malloc'd
  size_t count;
  size_t capacity;
};
void NameListFree(NameList* list);

enum FolderListing { FOLDER_LISTED, FOLDER_UNREADABLE, FOLDER_OUT_OF_MEMORY };
// Adds to paths the EGN files of folder as a folder stands for them: ".EGN" in any case, in name
// order, joined to the folder; with withSubfolders 1, after them those of each subfolder in name
// order, and so on down (links to folders are not followed; a subfolder that cannot be listed is
// added as a path of its own). FOLDER_UNREADABLE adds nothing; running out of memory is reported
// through hwnd.
FolderListing FolderEgnPaths(HWND hwnd, const char* folder, int withSubfolders, NameList* paths);
