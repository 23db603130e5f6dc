// The files this process holds open, so a test can prove that an operation closed its own.
#include "tests/support/open_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

int OpenFileCount() {
#ifdef _WIN32
  DWORD count = 0;
  GetProcessHandleCount(GetCurrentProcess(), &count);
  return (int)count;
#else
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) count++;
    closedir(dir);
  }
  return count;
#endif
}
