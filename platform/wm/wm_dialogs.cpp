// The open and save dialogs: the host asks the user; the rules of the OPENFILENAMEA contract
// (default extension, path checks, overwrite prompt, the caller's buffer) are applied here, the
// same for every host.
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/host/host.h"

// The offset of the file name: after the last separator.
static size_t NameOffset(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
}

static int IsDirectory(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

static int IsFile(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

// The folder of path must exist ("" is the current folder).
static int FolderExists(const char* path) {
  size_t nameOffset = NameOffset(path);
  if (nameOffset == 0) return 1;
  char* folder = static_cast<char*>(malloc(nameOffset + 1));
  if (folder == nullptr) return 0;
  memcpy(folder, path, nameOffset);
  folder[nameOffset] = '\0';
  int exists = IsDirectory(folder);
  free(folder);
  return exists;
}

char* WmPathWithDefaultExtension(const char* chosen, const char* defExt) {
  size_t length = strlen(chosen);
  int append =
      defExt != nullptr && defExt[0] != '\0' && strchr(chosen + NameOffset(chosen), '.') == nullptr;
  size_t extLength = append ? strlen(defExt) + 1 : 0;
  char* path = static_cast<char*>(malloc(length + extLength + 1));
  if (path == nullptr) return nullptr;
  memcpy(path, chosen, length);
  if (append) {
    path[length] = '.';
    memcpy(path + length + 1, defExt, extLength - 1);
  }
  path[length + extLength] = '\0';
  return path;
}

static int Acceptable(const OPENFILENAMEA* ofn, int save, const char* path) {
  size_t length = strlen(path);
  if (length + 1 > ofn->nMaxFile || length > 0xFFFF) return 0;
  if ((ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !FolderExists(path)) return 0;
  if ((ofn->Flags & OFN_FILEMUSTEXIST) && !IsFile(path)) return 0;
  if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && IsFile(path) &&
      !HostConfirmOverwrite(ofn->hwndOwner, ofn->lpstrTitle, path)) {
    return 0;
  }
  return 1;
}

// A chosen path that breaks a rule ends the dialog as a cancel would: lpstrFile is unchanged.
static BOOL RunFileDialog(LPOPENFILENAMEA ofn, int save) {
  if (ofn == nullptr || ofn->lStructSize < OPENFILENAME_SIZE_VERSION_400 ||
      ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
    return FALSE;
  }
  // The initial name is the caller's buffer, which need not hold a terminator.
  size_t initialLength = strnlen(ofn->lpstrFile, ofn->nMaxFile);
  char* initialFile = static_cast<char*>(malloc(initialLength + 1));
  if (initialFile == nullptr) return FALSE;
  memcpy(initialFile, ofn->lpstrFile, initialLength);
  initialFile[initialLength] = '\0';
  HostFileRequest request = {save,
                             ofn->hwndOwner,
                             ofn->lStructSize,
                             ofn->lpstrTitle,
                             ofn->lpstrFilter,
                             ofn->nFilterIndex,
                             initialFile,
                             ofn->lpstrDefExt,
                             ofn->Flags};
  char* chosen = HostFileDialog(&request);
  free(initialFile);
  if (chosen == nullptr || chosen[0] == '\0') {
    free(chosen);
    return FALSE;
  }
  char* path = WmPathWithDefaultExtension(chosen, ofn->lpstrDefExt);
  free(chosen);
  if (path == nullptr) return FALSE;
  BOOL result = FALSE;
  if (Acceptable(ofn, save, path)) {
    size_t length = strlen(path);
    memcpy(ofn->lpstrFile, path, length + 1);
    size_t nameOffset = NameOffset(path);
    const char* dot = strrchr(path + nameOffset, '.');
    ofn->nFileOffset = static_cast<WORD>(nameOffset);
    ofn->nFileExtension =
        static_cast<WORD>(dot != nullptr ? static_cast<size_t>(dot - path) + 1 : length);
    result = TRUE;
  }
  free(path);
  return result;
}

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn) { return RunFileDialog(ofn, 0); }

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn) { return RunFileDialog(ofn, 1); }
