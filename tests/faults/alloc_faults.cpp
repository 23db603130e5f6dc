// The wrapped allocator: counts what the system code allocates and frees, and fails one chosen
// allocation.
#include "tests/faults/alloc_faults.h"

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void __real_free(void* block);
}

static long failAt = 0;
static long failEnd = 0;  // the allocation after the last to fail
static int failed = 0;
static long calls = 0;
static long live = 0;
static size_t largest = 0;

void AllocFailRun(long nth, long count) {
  failAt = nth > 0 ? calls + nth : 0;
  failEnd = failAt + count;
  failed = 0;
}

void AllocFailAt(long nth) { AllocFailRun(nth, 1); }

long AllocCalls(void) { return calls; }
long AllocLive(void) { return live; }
size_t AllocLargest(void) { return largest; }
int AllocFailed(void) { return failed; }

void AllocResetCounts(void) {
  calls = 0;
  live = 0;
  largest = 0;
  failAt = 0;
  failEnd = 0;
  failed = 0;
}

// Counts one allocation of size; returns 0 when it is the one to fail.
static int AllocGranted(size_t size) {
  calls++;
  if (size > largest) largest = size;
  if (failAt != 0 && calls >= failAt && calls < failEnd) {
    failed = 1;
    return 0;
  }
  return 1;
}

extern "C" void* __wrap_malloc(size_t size) {
  if (!AllocGranted(size)) return nullptr;
  void* block = __real_malloc(size);
  if (block != nullptr) live++;
  return block;
}

extern "C" void* __wrap_calloc(size_t count, size_t size) {
  if (!AllocGranted(count * size)) return nullptr;
  void* block = __real_calloc(count, size);
  if (block != nullptr) live++;
  return block;
}

extern "C" void* __wrap_realloc(void* block, size_t size) {
  if (!AllocGranted(size)) return nullptr;
  void* moved = __real_realloc(block, size);
  if (block == nullptr && moved != nullptr) live++;
  return moved;
}

extern "C" void __wrap_free(void* block) {
  if (block != nullptr) live--;
  __real_free(block);
}
