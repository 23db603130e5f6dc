// Names from the system in the ANSI code page: exactly, or by the file's short name.
#include "base/system_names.h"

#include <string.h>

#include "base/report.h"
#include "base/text_compose.h"

#ifndef _WIN32

// Names here are bytes already, so there is nothing to convert and no entry to pass over. The
// owner window goes unnamed because this branch never reports.
HANDLE FindFirstNameA(HWND, const char* pattern, WIN32_FIND_DATAA* found) {
  return FindFirstFileA(pattern, found);
}

BOOL FindNextNameA(HWND, HANDLE search, WIN32_FIND_DATAA* found) {
  return FindNextFileA(search, found);
}

UINT DragQueryNameA(HWND, HDROP drop, UINT index, char* buffer, UINT size) {
  UINT length = DragQueryFileA(drop, index, nullptr, 0);
  // The length excludes the terminating zero, so it must be strictly below size: a name of 10
  // bytes needs a buffer of 11. A shorter buffer is left untouched rather than given a cut name,
  // which could be another file's.
  if (buffer != nullptr && length < size) DragQueryFileA(drop, index, buffer, size);
  return length;
}

#else

#include <vector>

static const char NAME_NOT_HELD_TEXT[] = "%s : code page %u cannot hold this name; rename the file";

// wide in the ANSI code page; 1 when every character was held. Under UTF-8 only a lone surrogate
// is not; elsewhere a character without an exact form is, best-fit look-alikes refused.
static int WideToAnsi(const wchar_t* wide, std::string* ansi) {
  UINT codePage = GetACP();
  BOOL usedDefault = FALSE;
  DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  // WideCharToMultiByte takes no used-default pointer under UTF-8, so there a loss shows as a
  // failed call with WC_ERR_INVALID_CHARS. Under other code pages the call succeeds and the loss
  // shows in usedDefault.
  BOOL* used = codePage == CP_UTF8 ? nullptr : &usedDefault;
  int size = WideCharToMultiByte(codePage, flags, wide, -1, nullptr, 0, nullptr, used);
  // Settled before the second measurement below, so a name that converts only with loss still
  // returns 0.
  int held = size > 0 && !usedDefault;
  if (size <= 0) {
    // A lone surrogate under UTF-8: converted again, it becomes the replacement character.
    flags = 0;
    size = WideCharToMultiByte(codePage, flags, wide, -1, nullptr, 0, nullptr, nullptr);
  }
  if (size <= 0) {
    ansi->clear();
    return 0;
  }
  // size counts the terminating zero, because the input length was given as -1.
  std::vector<char> buffer(static_cast<size_t>(size));
  WideCharToMultiByte(codePage, flags, wide, -1, buffer.data(), size, "?", used);
  ansi->assign(buffer.data());
  return held;
}

int AnsiNameFromWide(const wchar_t* name, std::string* ansi) {
  // On failure *ansi keeps the lossy form. The short name is converted into a string of its own,
  // so the early returns below leave that form for the caller's report.
  if (WideToAnsi(name, ansi)) return 1;
  // With no buffer the call returns the size needed, terminating zero included. It fails for a
  // file that does not exist, so a name that is not a file's has only its exact form.
  DWORD size = GetShortPathNameW(name, nullptr, 0);
  if (size == 0) return 0;
  std::vector<wchar_t> shortName(size);
  if (GetShortPathNameW(name, shortName.data(), size) == 0) return 0;
  std::string shortAnsi;
  if (!WideToAnsi(shortName.data(), &shortAnsi)) return 0;
  *ansi = shortAnsi;
  return 1;
}

static void ReportNameNotHeld(HWND hwnd, const std::string& lost) {
  char detail[MESSAGE_BUFFER_SIZE];
  ComposeText(detail, sizeof detail, NAME_NOT_HELD_TEXT, lost.c_str(), GetACP());
  ShowError(hwnd, ERR_OTHER, detail);
}

// found's fields from wide's, the name held as the long or else the short name. Returns 0 after
// reporting an entry that neither names.
static int FindDataToAnsi(HWND hwnd, const WIN32_FIND_DATAW* wide, WIN32_FIND_DATAA* found) {
  // Clears what is not copied below, so an alternate name that is not held or does not fit reads
  // as empty.
  memset(found, 0, sizeof *found);
  found->dwFileAttributes = wide->dwFileAttributes;
  found->ftCreationTime = wide->ftCreationTime;
  found->ftLastAccessTime = wide->ftLastAccessTime;
  found->ftLastWriteTime = wide->ftLastWriteTime;
  found->nFileSizeHigh = wide->nFileSizeHigh;
  found->nFileSizeLow = wide->nFileSizeLow;
  std::string name;
  std::string alternate;
  // The search result carries its own short name. GetShortPathNameW would not do here, because
  // cFileName has no folder and would be looked up in the current directory.
  int alternateHeld = WideToAnsi(wide->cAlternateFileName, &alternate);
  // A name can be held and still be too long: 259 UTF-16 units of Hangul take 777 bytes in UTF-8,
  // while cFileName has room for 260 with its zero.
  if (!WideToAnsi(wide->cFileName, &name) || name.size() >= sizeof found->cFileName) {
    // An empty alternate converts without loss, so being held is not enough: an entry without a
    // short name must be reported, not returned with an empty name.
    if (!alternateHeld || alternate.empty()) {
      ReportNameNotHeld(hwnd, name);
      return 0;
    }
    name = alternate;
  }
  memcpy(found->cFileName, name.c_str(), name.size() + 1);
  if (alternateHeld && alternate.size() < sizeof found->cAlternateFileName) {
    memcpy(found->cAlternateFileName, alternate.c_str(), alternate.size() + 1);
  }
  return 1;
}

// The next entry of search that can be named, into found.
static BOOL FindNextHeld(HWND hwnd, HANDLE search, WIN32_FIND_DATAW* wide,
                         WIN32_FIND_DATAA* found) {
  // The entry already in wide is tried before the search advances, so both callers must fill wide
  // first. After FALSE, found may hold fields of an entry that was passed over.
  do {
    if (FindDataToAnsi(hwnd, wide, found)) return TRUE;
  } while (FindNextFileW(search, wide));
  return FALSE;
}

HANDLE FindFirstNameA(HWND hwnd, const char* pattern, WIN32_FIND_DATAA* found) {
  int size = MultiByteToWideChar(CP_ACP, 0, pattern, -1, nullptr, 0);
  if (size <= 0) return INVALID_HANDLE_VALUE;
  std::vector<wchar_t> widePattern(static_cast<size_t>(size));
  MultiByteToWideChar(CP_ACP, 0, pattern, -1, widePattern.data(), size);
  WIN32_FIND_DATAW wide;
  HANDLE search = FindFirstFileW(widePattern.data(), &wide);
  if (search == INVALID_HANDLE_VALUE) return search;
  if (!FindNextHeld(hwnd, search, &wide, found)) {
    // The caller gets no handle to close when no entry could be named, so the search is closed
    // here. The error is set after FindClose, which could change it, and makes the result look
    // like a pattern without matches.
    FindClose(search);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return search;
}

BOOL FindNextNameA(HWND hwnd, HANDLE search, WIN32_FIND_DATAA* found) {
  WIN32_FIND_DATAW wide;
  if (!FindNextFileW(search, &wide)) return FALSE;
  return FindNextHeld(hwnd, search, &wide, found);
}

UINT DragQueryNameA(HWND hwnd, HDROP drop, UINT index, char* buffer, UINT size) {
  UINT wideLength = DragQueryFileW(drop, index, nullptr, 0);
  // One unit more than the reported length, for the terminating zero; it also keeps the buffer
  // from being empty when the length is 0.
  std::vector<wchar_t> wide(static_cast<size_t>(wideLength) + 1);
  DragQueryFileW(drop, index, wide.data(), wideLength + 1);
  std::string name;
  if (!AnsiNameFromWide(wide.data(), &name)) {
    ReportNameNotHeld(hwnd, name);
    return 0;
  }
  UINT length = static_cast<UINT>(name.size());
  if (buffer != nullptr && length < size) memcpy(buffer, name.c_str(), name.size() + 1);
  return length;
}

#endif
