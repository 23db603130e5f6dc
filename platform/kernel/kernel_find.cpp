// The kernel's folder listing, on POSIX directories and stat.
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/win32.h"

static DWORD AttributesOf(const struct stat* info) {
  return S_ISDIR(info->st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

// The next entry whose name fits cFileName, with the attributes of what a link points to (and
// FILE_ATTRIBUTE_REPARSE_POINT for the link). The
// times are left zero: nothing in the system reads them.
static BOOL ReadEntry(DIR* folder, LPWIN32_FIND_DATAA findData) {
  for (;;) {
    const struct dirent* entry = readdir(folder);
    if (entry == nullptr) return FALSE;
    size_t length = strlen(entry->d_name);
    if (length >= sizeof findData->cFileName) continue;
    memset(findData, 0, sizeof *findData);
    memcpy(findData->cFileName, entry->d_name, length + 1);
    struct stat info;
    struct stat own;
    if (fstatat(dirfd(folder), entry->d_name, &info, 0) == 0) {
      findData->dwFileAttributes = AttributesOf(&info);
      // A link is a reparse point, as a symbolic link is on Windows, so that a walk down the
      // folders can keep off links that lead back up.
      if (fstatat(dirfd(folder), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(own.st_mode)) {
        findData->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
      }
      uint64_t size = static_cast<uint64_t>(info.st_size);
      findData->nFileSizeHigh = static_cast<DWORD>(size >> 32);
      findData->nFileSizeLow = static_cast<DWORD>(size);
    } else {
      findData->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    return TRUE;
  }
}

// Only the pattern the system uses is known: FOLDER/* lists every entry of FOLDER. The handle is
// the open directory.
HANDLE WINAPI FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  if (fileName == nullptr || findData == nullptr) return INVALID_HANDLE_VALUE;
  size_t length = strlen(fileName);
  if (length < 2 || strcmp(fileName + length - 2, "/*") != 0) return INVALID_HANDLE_VALUE;
  char* folderName = static_cast<char*>(malloc(length));
  if (folderName == nullptr) return INVALID_HANDLE_VALUE;
  memcpy(folderName, fileName, length - 1);
  folderName[length - 1] = '\0';
  DIR* folder = opendir(folderName);
  free(folderName);
  if (folder == nullptr) return INVALID_HANDLE_VALUE;
  if (!ReadEntry(folder, findData)) {
    closedir(folder);
    return INVALID_HANDLE_VALUE;
  }
  return folder;
}

BOOL WINAPI FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
  if (findFile == nullptr || findFile == INVALID_HANDLE_VALUE || findData == nullptr) return FALSE;
  return ReadEntry(static_cast<DIR*>(findFile), findData);
}

BOOL WINAPI FindClose(HANDLE findFile) {
  if (findFile == nullptr || findFile == INVALID_HANDLE_VALUE) return FALSE;
  return closedir(static_cast<DIR*>(findFile)) == 0;
}
