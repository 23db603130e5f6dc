// The files this process holds open, so a test can prove that an operation closed its own.
#pragma once

// The file descriptors open now: every file opened through the C library and not yet closed
// holds one, on POSIX systems and in the Windows C runtime alike.
int OpenFileCount();
