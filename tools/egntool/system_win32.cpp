// What egntool needs of Windows. Paths are in the ANSI code page, UTF-8 under the program's
// manifest, as the system code's ANSI calls take them.
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>

#include "platform/win32.h"
#include "tools/egntool/system.h"
#include "tools/egntool/system_reason.h"

// Meets system.h with Win32 calls and, where descriptors are needed, the C runtime. File and
// folder functions hand paths to the ANSI calls, and those with a *reason turn the last error into
// words through SystemErrorText. The terminal functions start from SystemConsoleOf, which gives a
// null handle for a stream that is not a console. SystemConsoleBegin saves the console's code page
// in a static variable, where the exit handler finds it. Flushing a folder has no counterpart here
// and reports success.
enum { SYSTEM_DEFAULT_COLUMNS = 80, SYSTEM_TEMP_ATTEMPTS = 100 };

// The console mode flag that makes a console take terminal sequences (Windows 10 and later).
static const DWORD SYSTEM_VIRTUAL_TERMINAL = 0x0004;

// The system's words for error.
static std::string SystemErrorText(DWORD error) {
  // SystemReason takes no argument: it reads the last error, so the code to describe is put there
  // first.
  SetLastError(error);
  return SystemReason();
}

int SystemFileIdentify(const std::string& path, SystemFileId* id) {
  // Folders open only with backup semantics; no access is asked for, so nothing is locked.
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // The file index comes in two 32-bit halves, joined below: high 1 and low 2 give 0x100000002.
  BY_HANDLE_FILE_INFORMATION information;
  int known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  if (!known) return 0;
  *id = {information.dwVolumeSerialNumber,
         static_cast<uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
  return 1;
}

int SystemPathTaken(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int SystemIsFolder(const std::string& path, std::string* reason) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  DWORD error = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : NO_ERROR;
  // Finding a plain file is no failed call and sets no last error, so ERROR_DIRECTORY supplies the
  // words.
  if (error == NO_ERROR && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) error = ERROR_DIRECTORY;
  if (error != NO_ERROR) *reason = SystemErrorText(error);
  return error == NO_ERROR;
}

// Converts in two calls: the first, without a buffer, only measures, and the second fills a string
// of that size. The length is passed explicitly, so no terminating null is counted. Empty text
// measures 0 and skips the second call.
static std::wstring SystemWide(const std::string& text, UINT codePage) {
  int size =
      MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  if (size > 0)
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
  return wide;
}

// The way back from SystemWide, measured and filled the same way. The last two arguments stay null
// because CP_UTF8 accepts nothing else there.
static std::string SystemNarrow(const std::wstring& wide, UINT codePage) {
  int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  if (size > 0) {
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &text[0], size,
                        nullptr, nullptr);
  }
  return text;
}

// The key serves comparison only: "a.Egn" and "A.EGN" both give "A.EGN". Case is changed in
// UTF-16, where letters beyond ASCII are covered too, and the result is UTF-8, which can hold
// letters that the ANSI code page may lack.
std::string SystemNameKey(const std::string& name) {
  std::wstring wide = SystemWide(name, CP_ACP);
  if (!wide.empty()) CharUpperBuffW(&wide[0], static_cast<DWORD>(wide.size()));
  return SystemNarrow(wide, CP_UTF8);
}

std::string SystemPathForm(const std::string& path) {
  std::string form = path;
  // '/' is a single byte in every code page Windows runs programs in: no lead byte precedes it.
  for (char& c : form) {
    if (c == '/') c = '\\';
  }
  return form;
}

SystemOpenEnd SystemOpenRegular(const std::string& path, int writing, int* fd, uint64_t* size) {
  // Folders are sorted out before the open: without backup semantics CreateFileA fails on them,
  // and they would come back as SYSTEM_NOT_OPENED.
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return SYSTEM_NOT_REGULAR;
  HANDLE handle = CreateFileA(path.c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return SYSTEM_NOT_OPENED;
  // Devices (NUL, CON, COM1) and pipes are not files.
  LARGE_INTEGER length;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length)) {
    CloseHandle(handle);
    return SYSTEM_NOT_REGULAR;
  }
  *fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                        (writing ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
  // On success the descriptor owns the handle, and closing it closes both. On failure the handle
  // is still this function's to close.
  if (*fd < 0) {
    CloseHandle(handle);
    // Set after CloseHandle, so that nothing replaces it: SystemReason looks at the last error
    // before errno.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return SYSTEM_NOT_OPENED;
  }
  *size = static_cast<uint64_t>(length.QuadPart);
  return SYSTEM_OPENED;
}

int SystemMakeTempFolder(std::string* folder, std::string* reason) {
  char base[MAX_PATH + 1];
  DWORD length = GetTempPathA(sizeof base, base);
  // When the buffer is too small, GetTempPathA returns the size it needs, so a length above
  // MAX_PATH means that base was not filled.
  if (length == 0 || length > MAX_PATH) {
    *reason = "cannot find the folder for temporary files: " + SystemErrorText(GetLastError());
    return 0;
  }
  DWORD error = NO_ERROR;
  std::string candidate;
  for (int attempt = 0; attempt < SYSTEM_TEMP_ATTEMPTS; attempt++) {
    char name[32];
    // The arithmetic wraps at 32 bits, so the name is always "egntool." and eight hexadecimal
    // digits. The attempt's term changes the name even when the tick count has not moved.
    snprintf(name, sizeof name, "egntool.%08lX",
             static_cast<unsigned long>(GetCurrentProcessId() * 2654435761u + GetTickCount() +
                                        static_cast<DWORD>(attempt) * 40503u));
    candidate = std::string(base) + name;
    // Creating the folder is itself the test that the name is free; checking first would leave a
    // gap for another program to take it.
    if (CreateDirectoryA(candidate.c_str(), nullptr)) {
      *folder = candidate;
      return 1;
    }
    error = GetLastError();
    // Another name helps only when this one is taken; other errors, such as a denied access, would
    // meet the next name too.
    if (error != ERROR_ALREADY_EXISTS) break;
  }
  *reason = "cannot make a temporary folder " + candidate + ": " + SystemErrorText(error);
  return 0;
}

// Removes an empty folder only, so the files in it must be gone first.
void SystemRemoveFolder(const std::string& folder) { RemoveDirectoryA(folder.c_str()); }

int SystemFlushFolder(const std::string&, std::string*) { return 1; }

void SystemBinaryStreams(void) {
  // In text mode the C runtime would write byte 0x0A as 0x0D 0x0A and end the input at a 0x1A
  // byte.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

// Static because an atexit handler takes no arguments; set before SystemConsoleEnd is registered.
static UINT originalOutputCodePage = 0;

static void SystemConsoleEnd(void) { SetConsoleOutputCP(originalOutputCodePage); }

static HANDLE SystemConsoleOf(FILE* stream) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  // GetConsoleMode succeeds on console handles only, which rules out files, pipes and NUL.
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

void SystemConsoleBegin(void) {
  if (SystemConsoleOf(stdout) == nullptr && SystemConsoleOf(stderr) == nullptr) return;
  // The texts are in the ANSI code page: the console shows them in that code page, whichever
  // it had, and gets its own back at exit.
  originalOutputCodePage = GetConsoleOutputCP();
  // The handler is registered only after a change that worked, so a console left as it was is not
  // touched at exit.
  if (originalOutputCodePage != GetACP() && SetConsoleOutputCP(GetACP())) atexit(SystemConsoleEnd);
}

int SystemIsTerminal(FILE* stream) { return SystemConsoleOf(stream) != nullptr; }

size_t SystemTerminalColumns(FILE* stream) {
  HANDLE console = SystemConsoleOf(stream);
  CONSOLE_SCREEN_BUFFER_INFO information;
  if (console == nullptr || !GetConsoleScreenBufferInfo(console, &information))
    return SYSTEM_DEFAULT_COLUMNS;
  // The visible window, not the buffer, which may be wider. Both edges are inclusive: 0 to 119
  // makes 120 columns.
  int columns = information.srWindow.Right - information.srWindow.Left + 1;
  return static_cast<size_t>(columns > 0 ? columns : SYSTEM_DEFAULT_COLUMNS);
}

void SystemShowOverLine(FILE* stream, const std::string& line) {
  HANDLE console = SystemConsoleOf(stream);
  DWORD mode = 0;
  // Switches terminal sequences on when they are off; the mode stays set, so later calls find it
  // on.
  if (console != nullptr && GetConsoleMode(console, &mode) &&
      ((mode & SYSTEM_VIRTUAL_TERMINAL) ||
       SetConsoleMode(console, mode | SYSTEM_VIRTUAL_TERMINAL))) {
    fprintf(stream, "\r\033[K%s", line.c_str());
    return;
  }
  // A console without terminal sequences: the old line is blanked out, then the new one written.
  std::string blank(SystemTerminalColumns(stream) - 1, ' ');
  // The blanks stop one short of the width, 79 of 80: filling the last column could carry the
  // cursor to the next row, where "\r" would no longer reach the old line.
  fprintf(stream, "\r%s\r%s", blank.c_str(), line.c_str());
}

size_t SystemProcessorCount(void) {
  // Counts across all processor groups, since a single group holds at most 64; a failed count of 0
  // becomes 1.
  DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  return count > 0 ? count : 1;
}
int SystemHelpWord(void) { return 1; }

uint64_t SystemPhysicalMemory(void) {
  MEMORYSTATUSEX status;
  // GlobalMemoryStatusEx fails unless the structure's size is filled in first.
  status.dwLength = sizeof status;
  return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

void SystemHoldStandardStreams(void) {
  for (int fd = 0; fd <= 2; fd++) {
    if (_get_osfhandle(fd) != -1) continue;
    // Open for the other direction: reading standard output, say, fails as a closed one would.
    int held = _open("NUL", fd == 0 ? _O_WRONLY : _O_RDONLY);
    // When the device already landed on fd, closing held would close the stream again.
    if (held >= 0 && held != fd) {
      _dup2(held, fd);
      _close(held);
    }
  }
}
