// The kernel's file calls on POSIX: a file handle is the file descriptor plus one, so that no open
// file is ever the null handle (which means "none", as for a template), not even one on
// descriptor 0 when standard input is closed. The last error is the errno of the failed call in
// Win32's terms (errno itself is left for the caller's messages).
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/kernel/kernel_errors.h"

static int Descriptor(HANDLE file) {
  return static_cast<int>(reinterpret_cast<intptr_t>(file) - 1);
}

// Win32 opens no folder without backup semantics, never blocks in opening a pipe, and hands out
// handles that a started program does not inherit. CREATE_NEW never reuses a name in any form;
// FILE_FLAG_OPEN_REPARSE_POINT never goes through a link. A template gives the new file its
// permission bits, the POSIX part of the attributes Win32 copies from it: the file is created with
// them (less the umask), so that no other user can open it meanwhile, then given them exactly.
HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD creationDisposition, DWORD flagsAndAttributes,
                          HANDLE templateFile) {
  int flags = O_CLOEXEC | O_NONBLOCK;
  DWORD readWrite = GENERIC_READ | GENERIC_WRITE;
  if ((desiredAccess & readWrite) == readWrite) {
    flags |= O_RDWR;
  } else if (desiredAccess & GENERIC_WRITE) {
    flags |= O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
  if (flagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) flags |= O_NOFOLLOW;
  if (creationDisposition == CREATE_NEW) {
    flags |= O_CREAT | O_EXCL;
  } else if (creationDisposition != OPEN_EXISTING) {
    errno = EINVAL;
    KernelFailWithErrno();
    return INVALID_HANDLE_VALUE;
  }
  if (fileName == nullptr) {
    errno = EINVAL;
    KernelFailWithErrno();
    return INVALID_HANDLE_VALUE;
  }
  int fromTemplate = creationDisposition == CREATE_NEW && templateFile != nullptr &&
                     templateFile != INVALID_HANDLE_VALUE;
  struct stat templateStatus;
  if (fromTemplate && fstat(Descriptor(templateFile), &templateStatus) != 0) {
    KernelFailWithErrno();
    return INVALID_HANDLE_VALUE;
  }
  mode_t bits = fromTemplate ? templateStatus.st_mode & 0777 : 0666;
  int fd = open(fileName, flags, bits);
  if (fd < 0) {
    KernelFailWithErrno();
    return INVALID_HANDLE_VALUE;
  }
  struct stat status;
  int failed = fstat(fd, &status) != 0;
  if (!failed && S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    failed = 1;
  }
  if (!failed) failed = fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0;
  if (!failed && fromTemplate) failed = fchmod(fd, bits) != 0;
  if (failed) {
    int error = errno;
    if (creationDisposition == CREATE_NEW) unlink(fileName);
    close(fd);
    errno = error;
    KernelFailWithErrno();
    return INVALID_HANDLE_VALUE;
  }
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd) + 1);
}

// A disk file reads whole up to its end, as Win32's ReadFile does.
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                     LPOVERLAPPED) {
  DWORD done = 0;
  while (done < bytesToRead) {
    ssize_t got = read(Descriptor(file), static_cast<char*>(buffer) + done, bytesToRead - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (bytesRead != nullptr) *bytesRead = done;
      return KernelFailWithErrno();
    }
    if (got == 0) break;
    done += static_cast<DWORD>(got);
  }
  if (bytesRead != nullptr) *bytesRead = done;
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
                      LPOVERLAPPED) {
  DWORD done = 0;
  while (done < bytesToWrite) {
    ssize_t put =
        write(Descriptor(file), static_cast<const char*>(buffer) + done, bytesToWrite - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      if (bytesWritten != nullptr) *bytesWritten = done;
      return KernelFailWithErrno();
    }
    done += static_cast<DWORD>(put);
  }
  if (bytesWritten != nullptr) *bytesWritten = done;
  return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
  return fdatasync(Descriptor(file)) == 0 ? TRUE : KernelFailWithErrno();
}

BOOL WINAPI CloseHandle(HANDLE object) {
  return close(Descriptor(object)) == 0 ? TRUE : KernelFailWithErrno();
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  struct stat status;
  if (fstat(Descriptor(file), &status) != 0) {
    KernelFailWithErrno();
    return INVALID_FILE_SIZE;
  }
  uint64_t size = static_cast<uint64_t>(status.st_size);
  if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size);
}

// Only regular files are disk files here: a device or pipe is never taken for one.
DWORD WINAPI GetFileType(HANDLE file) {
  struct stat status;
  if (fstat(Descriptor(file), &status) != 0) {
    KernelFailWithErrno();
    return FILE_TYPE_UNKNOWN;
  }
  if (S_ISREG(status.st_mode)) return FILE_TYPE_DISK;
  if (S_ISCHR(status.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

// As on Windows, a link is there even when what it names is not, and it is a folder's link when
// it names a folder.
DWORD WINAPI GetFileAttributesA(LPCSTR fileName) {
  struct stat status;
  if (fileName == nullptr || lstat(fileName, &status) != 0) {
    if (fileName == nullptr) errno = EINVAL;
    KernelFailWithErrno();
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISLNK(status.st_mode)) {
    attributes = FILE_ATTRIBUTE_REPARSE_POINT;
    if (stat(fileName, &status) != 0) return attributes;
  }
  if (S_ISDIR(status.st_mode)) return attributes | FILE_ATTRIBUTE_DIRECTORY;
  return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// POSIX files have none of the attributes the system sets (a leading dot hides a name): the call
// succeeds wherever the path names something.
BOOL WINAPI SetFileAttributesA(LPCSTR fileName, DWORD) {
  return GetFileAttributesA(fileName) != INVALID_FILE_ATTRIBUTES;
}

BOOL WINAPI DeleteFileA(LPCSTR fileName) {
  if (fileName == nullptr) {
    errno = EINVAL;
    return KernelFailWithErrno();
  }
  return unlink(fileName) == 0 ? TRUE : KernelFailWithErrno();
}

// Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail, also when it appears
// at the last moment: renameat2 decides that atomically, and so does link where a file system
// lacks RENAME_NOREPLACE; one without hard links gets a check before rename.
BOOL WINAPI MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags) {
  if (existingName == nullptr || newName == nullptr) {
    errno = EINVAL;
    return KernelFailWithErrno();
  }
  if (flags & MOVEFILE_REPLACE_EXISTING) {
    return rename(existingName, newName) == 0 ? TRUE : KernelFailWithErrno();
  }
  int moved = renameat2(AT_FDCWD, existingName, AT_FDCWD, newName, RENAME_NOREPLACE) == 0;
  if (!moved && (errno == EINVAL || errno == ENOSYS)) {
    moved = link(existingName, newName) == 0;
    if (moved) unlink(existingName);
    if (!moved && (errno == EPERM || errno == EOPNOTSUPP)) {
      struct stat target;
      if (lstat(newName, &target) == 0) {
        errno = EEXIST;
      } else if (errno == ENOENT) {
        moved = rename(existingName, newName) == 0;
      }
    }
  }
  if (moved) return TRUE;
  KernelFailWithErrno();
  if (errno == EEXIST) SetLastError(ERROR_ALREADY_EXISTS);
  return FALSE;
}
