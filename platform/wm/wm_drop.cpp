// Shell drag and drop: a drop handle holds the dropped paths in one block. Live drops are
// listed, so a stale or foreign handle is refused instead of being read or freed.
#include <stdlib.h>
#include <string.h>

#include "platform/wm/wm_internal.h"

struct HDROP__ {
  HDROP next;
  UINT count;
  char** paths;  // into the same block
};

static HDROP liveDrops;

HDROP WmCreateDrop(const char* const* paths, int count) {
  if (count < 0) return nullptr;
  size_t size = sizeof(HDROP__) + static_cast<size_t>(count) * sizeof(char*);
  for (int i = 0; i < count; i++) size += strlen(paths[i]) + 1;
  HDROP drop = static_cast<HDROP>(malloc(size));
  if (drop == nullptr) return nullptr;
  drop->count = static_cast<UINT>(count);
  drop->paths = reinterpret_cast<char**>(drop + 1);
  char* text = reinterpret_cast<char*>(drop->paths + count);
  for (int i = 0; i < count; i++) {
    size_t length = strlen(paths[i]) + 1;
    memcpy(text, paths[i], length);
    drop->paths[i] = text;
    text += length;
  }
  drop->next = liveDrops;
  liveDrops = drop;
  return drop;
}

static HDROP* FindDrop(HDROP drop) {
  for (HDROP* link = &liveDrops; *link != nullptr; link = &(*link)->next) {
    if (*link == drop) return link;
  }
  return nullptr;
}

void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept) {
  WmWindow* window = WmFindWindow(hwnd);
  if (window != nullptr) window->acceptFiles = accept != FALSE;
}

// Index 0xFFFFFFFF: the number of files. No buffer: the path's length. Otherwise the path, cut
// to size - 1 bytes and terminated; returns the bytes copied.
UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size) {
  if (drop == nullptr || FindDrop(drop) == nullptr) return 0;
  if (index == 0xFFFFFFFF) return drop->count;
  if (index >= drop->count) return 0;
  size_t length = strlen(drop->paths[index]);
  if (file == nullptr) return static_cast<UINT>(length);
  if (size == 0) return 0;
  if (length > size - 1) length = size - 1;
  memcpy(file, drop->paths[index], length);
  file[length] = '\0';
  return static_cast<UINT>(length);
}

void WINAPI DragFinish(HDROP drop) {
  HDROP* link = FindDrop(drop);
  if (link == nullptr) return;
  *link = drop->next;
  free(drop);
}

void WmFreeAllDrops(void) {
  while (liveDrops != nullptr) DragFinish(liveDrops);
}
