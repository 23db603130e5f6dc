// The files this process holds open, so a test can prove that an operation closed its own.
#pragma once

// A count that grows by one with every file opened and not yet closed: the open file descriptors
// on POSIX systems, the process's kernel handles on Windows.
int OpenFileCount();
