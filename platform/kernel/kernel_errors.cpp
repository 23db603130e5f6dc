// The kernel's last error and its text. Several errnos share one Win32 code (a folder and a
// forbidden file are both ERROR_ACCESS_DENIED), so the errno of the latest failure is kept beside
// its code: FormatMessageA tells that code in the errno's own words, as strerror does, and any
// other code in the words of the errno it stands for.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "platform/kernel/kernel_errors.h"

static thread_local DWORD lastError = 0;
// The latest failure recorded from an errno: its code and the errno.
static thread_local DWORD failureCode = NO_ERROR;
static thread_local int failureErrno = 0;

DWORD WINAPI GetLastError(void) { return lastError; }

// Setting the code back after a call that may have changed it keeps the failure's own words.
void WINAPI SetLastError(DWORD errorCode) { lastError = errorCode; }

static DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
    case ELOOP:  // O_NOFOLLOW met a link: the name is taken
      return ERROR_FILE_EXISTS;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EFBIG:
      return ERROR_FILE_TOO_LARGE;
    case EINVAL:
    case EBADF:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// The errno each code stands for when no failure of the layer's own set it.
static int ErrnoFromError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return ENOENT;
    case ERROR_PATH_NOT_FOUND:
      return ENOTDIR;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_NOT_ENOUGH_MEMORY:
      return ENOMEM;
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_GEN_FAILURE:
      return EIO;
    default:
      return 0;
  }
}

BOOL KernelFailWithErrno() {
  lastError = ErrorFromErrno(errno);
  failureCode = lastError;
  failureErrno = errno;
  return FALSE;
}

// Only system messages are known, with no inserts; the text is strerror's, without the line end
// Windows puts after its own.
DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size,
                            va_list*) {
  int error =
      messageId == failureCode && failureErrno != 0 ? failureErrno : ErrnoFromError(messageId);
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) ||
      buffer == nullptr || error == 0) {
    lastError = error == 0 ? ERROR_MR_MID_NOT_FOUND : ERROR_INVALID_PARAMETER;
    return 0;
  }
  const char* text = strerror(error);
  size_t length = strlen(text);
  if (length >= size) {
    lastError = ERROR_INSUFFICIENT_BUFFER;
    return 0;
  }
  memcpy(buffer, text, length + 1);
  return static_cast<DWORD>(length);
}
