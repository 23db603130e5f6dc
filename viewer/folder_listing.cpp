// Files and folders put on the file queue: a folder stands for its EGN files in name order; the
// same listing for the programs that take folders as arguments.
#include "viewer/folder_listing.h"

#include <stdlib.h>
#include <string.h>

#include "base/path_separator.h"
#include "base/report.h"
#include "base/system_names.h"
#include "base/text_compose.h"
#include "viewer/file_queue.h"

int FolderIsFolder(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A separator byte that is the second byte of a double-byte character ends nothing.
static int EndsWithSeparator(const char* path, size_t length) {
  if (length == 0) return 0;
  char last = path[length - 1];
  return (last == '/' || last == PATH_SEPARATOR) &&
         CharacterBoundary(path, length - 1) == length - 1;
}

// ".EGN" in any case; the dot cannot be the second byte of a double-byte character.
static int IsEgnName(const char* name) {
  size_t length = strlen(name);
  if (length < 5 || name[length - 4] != '.') return 0;
  static const char EXTENSION[] = "EGN";
  for (size_t i = 0; i < 3; i++) {
    char c = name[length - 3 + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != EXTENSION[i]) return 0;
  }
  return 1;
}

void NameListFree(NameList* list) {
  for (size_t i = 0; i < list->count; i++) free(list->names[i]);
  free(list->names);
  list->names = nullptr;
  list->count = 0;
  list->capacity = 0;
}

// Takes the malloc'd name into the list; frees it when the list cannot grow.
static int NameListTake(NameList* list, char* name) {
  if (name == nullptr) return 0;
  if (list->count == list->capacity) {
    size_t capacity = list->capacity != 0 ? list->capacity * 2 : 64;
    char** names = static_cast<char**>(realloc(list->names, capacity * sizeof(char*)));
    if (names == nullptr) {
      free(name);
      return 0;
    }
    list->names = names;
    list->capacity = capacity;
  }
  list->names[list->count++] = name;
  return 1;
}

static int NameListAdd(NameList* list, const char* name) {
  if (list->count == list->capacity) {
    size_t capacity = list->capacity != 0 ? list->capacity * 2 : 64;
    char** names = static_cast<char**>(realloc(list->names, capacity * sizeof(char*)));
    if (names == nullptr) return 0;
    list->names = names;
    list->capacity = capacity;
  }
  size_t size = strlen(name) + 1;
  char* copy = static_cast<char*>(malloc(size));
  if (copy == nullptr) return 0;
  memcpy(copy, name, size);
  list->names[list->count++] = copy;
  return 1;
}

static int CompareNames(const void* left, const void* right) {
  return strcmp(*static_cast<char* const*>(left), *static_cast<char* const*>(right));
}

// path + separator (unless it ends with one) + name, malloc'd.
static char* JoinPath(const char* folder, const char* name) {
  size_t folderLength = strlen(folder);
  size_t separator = EndsWithSeparator(folder, folderLength) ? 0 : 1;
  size_t nameLength = strlen(name);
  char* path = static_cast<char*>(malloc(folderLength + separator + nameLength + 1));
  if (path == nullptr) return nullptr;
  memcpy(path, folder, folderLength);
  if (separator) path[folderLength] = PATH_SEPARATOR;
  memcpy(path + folderLength + separator, name, nameLength + 1);
  return path;
}

// The folder's EGN files into list, sorted by name, and when subfolders is not null its folders
// (not links to folders) into subfolders, sorted too. Running out of memory is reported here.
static FolderListing ListEgnFiles(HWND hwnd, const char* folder, NameList* list,
                                  NameList* subfolders) {
  char* pattern = JoinPath(folder, "*");
  if (pattern == nullptr) {
    ShowError(hwnd, ERR_NOMEM, nullptr);
    return FOLDER_OUT_OF_MEMORY;
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstNameA(hwnd, pattern, &found);
  free(pattern);
  if (search == INVALID_HANDLE_VALUE) return FOLDER_UNREADABLE;
  int complete = 1;
  do {
    DWORD attributes = found.dwFileAttributes;
    const char* name = found.cFileName;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      if (IsEgnName(name)) complete = NameListAdd(list, name);
    } else if (subfolders != nullptr && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
               strcmp(name, ".") != 0 && strcmp(name, "..") != 0) {
      complete = NameListAdd(subfolders, name);
    }
  } while (complete && FindNextNameA(hwnd, search, &found));
  FindClose(search);
  if (!complete) {
    ShowError(hwnd, ERR_NOMEM, nullptr);
    return FOLDER_OUT_OF_MEMORY;
  }
  if (list->count > 1) qsort(list->names, list->count, sizeof(char*), CompareNames);
  if (subfolders != nullptr && subfolders->count > 1)
    qsort(subfolders->names, subfolders->count, sizeof(char*), CompareNames);
  return FOLDER_LISTED;
}

FolderListing FolderEgnPaths(HWND hwnd, const char* folder, int withSubfolders, NameList* paths) {
  NameList names = {nullptr, 0, 0};
  NameList subfolders = {nullptr, 0, 0};
  FolderListing listing =
      ListEgnFiles(hwnd, folder, &names, withSubfolders ? &subfolders : nullptr);
  for (size_t i = 0; listing == FOLDER_LISTED && i < names.count; i++) {
    if (!NameListTake(paths, JoinPath(folder, names.names[i]))) {
      ShowError(hwnd, ERR_NOMEM, nullptr);
      listing = FOLDER_OUT_OF_MEMORY;
    }
  }
  for (size_t i = 0; listing == FOLDER_LISTED && i < subfolders.count; i++) {
    char* subfolder = JoinPath(folder, subfolders.names[i]);
    FolderListing inner = FOLDER_OUT_OF_MEMORY;
    if (subfolder == nullptr) {
      ShowError(hwnd, ERR_NOMEM, nullptr);
    } else {
      inner = FolderEgnPaths(hwnd, subfolder, 1, paths);
    }
    // A subfolder that cannot be listed stands as a path of its own, whose reading then fails
    // with the system's reason.
    if (inner == FOLDER_UNREADABLE) {
      inner = NameListTake(paths, subfolder) ? FOLDER_LISTED : FOLDER_OUT_OF_MEMORY;
      if (inner == FOLDER_OUT_OF_MEMORY) ShowError(hwnd, ERR_NOMEM, nullptr);
    } else {
      free(subfolder);
    }
    if (inner == FOLDER_OUT_OF_MEMORY) listing = FOLDER_OUT_OF_MEMORY;
  }
  NameListFree(&names);
  NameListFree(&subfolders);
  return listing;
}

// The queue shows the newest entry first: the last name is pushed first. A folder that cannot be
// listed is queued as a file, so that the loader's message and the error title name it.
static void QueueFolder(HWND hwnd, const char* folder) {
  NameList paths = {nullptr, 0, 0};
  FolderListing listing = FolderEgnPaths(hwnd, folder, 0, &paths);
  if (listing == FOLDER_UNREADABLE) QueuePush(hwnd, folder);
  for (size_t i = listing == FOLDER_LISTED ? paths.count : 0; i > 0; i--) {
    QueuePush(hwnd, paths.names[i - 1]);
  }
  NameListFree(&paths);
}

void QueuePath(HWND hwnd, const char* path) {
  if (FolderIsFolder(path)) {
    QueueFolder(hwnd, path);
  } else {
    QueuePush(hwnd, path);
  }
}

void MarkFolder(char* buffer, size_t bufferSize) {
  size_t length = strlen(buffer);
  if (length + 1 >= bufferSize || EndsWithSeparator(buffer, length) || !FolderIsFolder(buffer))
    return;
  buffer[length] = PATH_SEPARATOR;
  buffer[length + 1] = '\0';
}
