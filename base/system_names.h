// Names the system gives the program (a folder's entries, dropped files, the command line), in
// the ANSI code page its file calls take, and never another file's name. On Windows they are
// read in UTF-16 and converted exactly where the code page holds them (always under the UTF-8
// code page of the programs' manifest), otherwise by the file's short (8.3) name where the code
// page holds that, never by a best-fit look-alike (é read as e would open cafe.EGN for café.EGN).
// Elsewhere names are bytes already and are taken as they are.
#pragma once

#include "platform/win32.h"

#ifdef _WIN32
#include <string>

// name in the ANSI code page, or the short name of the file it names. Returns 1; 0 when neither
// is held, *ansi then being name with a '?' for each character lost (no file name holds one).
// Never reports.
int AnsiNameFromWide(const wchar_t* name, std::string* ansi);
#endif

// FindFirstFileA and FindNextFileA with each entry's name held as above; an entry that cannot be
// named is reported (owner hwnd) and passed over.
HANDLE FindFirstNameA(HWND hwnd, const char* pattern, WIN32_FIND_DATAA* found);
BOOL FindNextNameA(HWND hwnd, HANDLE search, WIN32_FIND_DATAA* found);

// DragQueryFileA with the name held as above: the name's length without its terminating zero
// (the length it needs when buffer is null or too small, then nothing is copied), or 0 after
// reporting a name that cannot be held.
UINT DragQueryNameA(HWND hwnd, HDROP drop, UINT index, char* buffer, UINT size);
