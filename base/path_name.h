// Where a path's file name starts: after its last separator or its drive, found character by
// character in the ANSI code page.
#pragma once

#include <stddef.h>

// The length of path's drive: 2 for "X:", 0 otherwise.
size_t PathDriveLength(const char* path);

// The offset of the file name in path: just after its last '\' or '/' (the second byte of a
// double-byte character is never taken for one), or after its drive when it has no separator.
size_t PathNameStart(const char* path);

// path into buffer (bufferSize bytes), whole when it fits; otherwise with the middle of its
// folder part replaced by "...": the start up to its first folder, then as many of its last
// folders as fit, and always the file name ("C:\Games\...\CG\001.EGN"); a file name too long for
// the buffer keeps its end. Cut on character boundaries only.
void PathShortened(char* buffer, size_t bufferSize, const char* path);
