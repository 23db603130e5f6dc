// The expansion compiled for processors with SSSE3, which its longer matches of short periods use.
// Builds for other processors compile it without, and have no such path.
#if defined(__SSSE3__)
#define EXPAND_SSSE3
#endif
#include "egn/codec/egn_expand_paths.h"
#include "egn/codec/egn_expand_steps.h"

#if defined(EXPAND_SSSE3)
const int EXPAND_SSSE3_BUILT = 1;
#else
const int EXPAND_SSSE3_BUILT = 0;
#endif

int EXPexpandSsse3(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size,
                   int set) {
  return EXPexpand(src, srcLength, dst, size, set);
}
