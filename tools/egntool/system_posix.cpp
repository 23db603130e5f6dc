// What egntool needs of a POSIX system.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "tools/egntool/system.h"

// Meets system.h with direct POSIX calls; no function here keeps state for another. A failed call
// comes back as a return value, with strerror's words in *reason where there is one, while
// SystemOpenRegular leaves errno for SystemReason when the open fails. Names, paths and byte
// streams need no conversion here, so the functions for them pass their input through or do
// nothing.
enum { SYSTEM_DEFAULT_COLUMNS = 80 };

int SystemFileIdentify(const std::string& path, SystemFileId* id) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return 0;
  *id = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
  return 1;
}

int SystemPathTaken(const std::string& path) {
  struct stat status;
  // stat would follow a link that leads nowhere and report its name as free.
  return lstat(path.c_str(), &status) == 0;
}

int SystemIsFolder(const std::string& path, std::string* reason) {
  struct stat status;
  int error = stat(path.c_str(), &status) != 0 ? errno : 0;
  // stat succeeds on a plain file and leaves no error, so ENOTDIR supplies the words.
  if (error == 0 && !S_ISDIR(status.st_mode)) error = ENOTDIR;
  if (error != 0) *reason = strerror(error);
  return error == 0;
}

std::string SystemNameKey(const std::string& name) { return name; }

std::string SystemPathForm(const std::string& path) { return path; }

SystemOpenEnd SystemOpenRegular(const std::string& path, int writing, int* fd, uint64_t* size) {
  int flags = writing ? O_WRONLY | O_NOCTTY : O_RDONLY;
  *fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (*fd < 0) return SYSTEM_NOT_OPENED;
  // The type is asked of the open descriptor, not of the path, so the file checked is the file the
  // caller gets.
  struct stat status;
  if (fstat(*fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(*fd);
    *fd = -1;
    return SYSTEM_NOT_REGULAR;
  }
  *size = static_cast<uint64_t>(status.st_size);
  return SYSTEM_OPENED;
}

int SystemMakeTempFolder(std::string* folder, std::string* reason) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/egntool.XXXXXX";
  // mkdtemp writes its choice over the X's in place, so it gets a writable, null-terminated copy;
  // pattern stays whole for the message.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    *reason = "cannot make a temporary folder " + pattern + ": " + strerror(errno);
    return 0;
  }
  *folder = name.data();
  return 1;
}

void SystemRemoveFolder(const std::string& folder) { rmdir(folder.c_str()); }

int SystemFlushFolder(const std::string& folder, std::string* reason) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int flushed = fd >= 0 && fsync(fd) == 0;
  // Saved before close, which may change errno; it counts only when flushed is 0.
  int error = errno;
  if (fd >= 0) close(fd);
  // EINVAL: a file system that cannot flush a folder; its entries are as lasting as it makes them.
  if (!flushed && error != EINVAL) {
    *reason = strerror(error);
    return 0;
  }
  return 1;
}

void SystemBinaryStreams(void) {}

void SystemConsoleBegin(void) {}

int SystemIsTerminal(FILE* stream) { return isatty(fileno(stream)); }

size_t SystemTerminalColumns(FILE* stream) {
  struct winsize size;
  if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return SYSTEM_DEFAULT_COLUMNS;
}

void SystemShowOverLine(FILE* stream, const std::string& line) {
  fprintf(stream, "\r\033[K%s", line.c_str());
}

size_t SystemProcessorCount(void) {
  long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<size_t>(count) : 1;
}
int SystemHelpWord(void) { return 0; }

uint64_t SystemPhysicalMemory(void) {
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, so that a 32-bit long cannot overflow: 2097152 pages of 4096 bytes
  // give 8589934592.
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

void SystemHoldStandardStreams(void) {
  // In ascending order, because open takes the lowest free descriptor: with 0 and 1 closed, the
  // first open lands on 0 and the second on 1, and dup2 is not needed.
  for (int fd = 0; fd <= 2; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Open for the other direction: reading standard output, say, fails as a closed one would.
    int held = open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}
