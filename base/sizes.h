// The buffer sizes the whole system shares: whole paths, the parts of a split path, and the one
// buffer for composed message texts.
#pragma once

#include <limits.h>

#include "platform/win32.h"

// A path buffer holds any path the system's file interfaces take: the ANSI interfaces of
// Windows take no path longer than MAX_PATH; elsewhere the limit is PATH_MAX. A part of a split
// path may be as long as the whole.
#ifdef _WIN32
enum { PATH_BUFFER_SIZE = MAX_PATH };
#else
enum { PATH_BUFFER_SIZE = PATH_MAX };
#endif
// The message buffer holds a whole path and the words around it: 1024 bytes on Windows.
enum { MESSAGE_TEXT_ROOM = 764 };
enum {
  PATH_PART_SIZE = PATH_BUFFER_SIZE,
  MESSAGE_BUFFER_SIZE = PATH_BUFFER_SIZE + MESSAGE_TEXT_ROOM
};
