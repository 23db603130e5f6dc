// EGNexpand on each of its paths inside guarded buffers.
#include "tests/support/expand_guarded.h"

#include <string.h>

#include <memory>

#include <gtest/gtest.h>

#include "egn/codec/egn_format.h"

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#if !defined(ASAN_POISON_MEMORY_REGION)
// Runs one stream through the expander's paths and holds them to the same answer. ExpandGuarded
// takes the baseline's result as the measure and compares each other path that can run here;
// ExpandGuardedOnPath does a single run between tight buffers. Without AddressSanitizer these
// macros do nothing, and the guard bytes alone reveal a write past the end.
#define ASAN_POISON_MEMORY_REGION(at, size) ((void)(at), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(at, size) ((void)(at), (void)(size))
#endif

enum { GUARD_BYTES = 64, GUARD = 0xA5 };

int ExpandGuardedOnPath(EGNexpandPath path, const std::vector<unsigned char>& stream, uint32_t size,
                        int set, std::vector<unsigned char>* out) {
  // Sized exactly to the stream, so a read past its end leaves the allocation; an empty stream is
  // passed as null.
  std::unique_ptr<unsigned char[]> input;
  if (!stream.empty()) {
    input.reset(new unsigned char[stream.size()]);
    memcpy(input.get(), stream.data(), stream.size());
  }
  // The expander may write up to EGN_SPARE_BYTES beyond size, so the guard starts only after
  // those.
  size_t room = static_cast<size_t>(size) + EGN_SPARE_BYTES;
  std::unique_ptr<unsigned char[]> output(new unsigned char[room + GUARD_BYTES]);
  memset(output.get(), GUARD, room + GUARD_BYTES);
  ASAN_POISON_MEMORY_REGION(output.get() + room, GUARD_BYTES);
  int result = EGNexpandOnPath(path, input.get(), stream.size(), output.get(), size, set);
  // Lifted before the loop below, whose own reads of the guard would otherwise be reported.
  ASAN_UNPOISON_MEMORY_REGION(output.get() + room, GUARD_BYTES);
  for (size_t i = room; i < room + GUARD_BYTES; i++) {
    if (output[i] != GUARD) {
      ADD_FAILURE() << "path " << path << " wrote past size + " << EGN_SPARE_BYTES << " at " << i;
      break;
    }
  }
  out->assign(output.get(), output.get() + size);
  return result;
}

int ExpandGuarded(const std::vector<unsigned char>& stream, uint32_t size, int set,
                  std::vector<unsigned char>* out) {
  int result = ExpandGuardedOnPath(EGN_EXPAND_BASELINE, stream, size, set, out);
  for (int path = EGN_EXPAND_BASELINE + 1; path < EGN_EXPAND_PATH_COUNT; path++) {
    if (!EGNexpandPathRuns(static_cast<EGNexpandPath>(path))) continue;
    std::vector<unsigned char> other;
    EXPECT_EQ(ExpandGuardedOnPath(static_cast<EGNexpandPath>(path), stream, size, set, &other),
              result)
        << "path " << path;
    // After a failed expansion the paths may leave different bytes, so only the results must
    // agree.
    if (result) {
      EXPECT_TRUE(other == *out) << "path " << path << ": output differs";
    }
  }
  return result;
}
