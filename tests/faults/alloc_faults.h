// Counting and failing the heap allocations of the system code. A program that links the
// alloc_faults library is linked with --wrap for malloc, calloc, realloc and free, so every call
// from the system's own objects (and the Win32 layer's) passes through here; the C and C++
// libraries' own allocations do not.
#pragma once

#include <stddef.h>

// From now on the allocation that is the nth to come (1: the next one) fails, once; 0 fails none.
void AllocFailAt(long nth);
// The same for count allocations in a row from the nth on.
void AllocFailRun(long nth, long count);
// Allocation calls since the last AllocResetCounts, failed ones included.
long AllocCalls(void);
// Blocks handed out and not yet freed, since the last AllocResetCounts.
long AllocLive(void);
// The largest size asked for since the last AllocResetCounts.
size_t AllocLargest(void);
// 1 when the failure set by AllocFailAt has happened.
int AllocFailed(void);
void AllocResetCounts(void);
