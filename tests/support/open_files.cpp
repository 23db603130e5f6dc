// The files this process holds open, so a test can prove that an operation closed its own.
#include "tests/support/open_files.h"

#ifdef _WIN32
#include <io.h>

// The C runtime's descriptors run from 0 up to its limit of 2048; each one in use maps to a handle.
enum { CRT_DESCRIPTOR_LIMIT = 2048 };

int OpenFileCount() {
  int count = 0;
  for (int fd = 0; fd < CRT_DESCRIPTOR_LIMIT; fd++) {
    if (_get_osfhandle(fd) != -1) count++;
  }
  return count;
}
#else
#include <dirent.h>

int OpenFileCount() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) count++;
    closedir(dir);
  }
  return count;
}
#endif
