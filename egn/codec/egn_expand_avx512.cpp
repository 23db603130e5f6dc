// The expansion for processors with AVX-512 BW and VBMI: the SSSE3 path, whose stretches of literal
// groups take one mask and one permutation of 64 bytes a round. Only 64-bit builds for x86 other
// than Windows', compiled for SSSE3, have it: a 32-bit or Windows stack may not be aligned for the
// registers' spills.
#if defined(__SSSE3__) && defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define EXPAND_SSSE3
#define EXPAND_AVX512
#endif
#include "egn/codec/egn_expand_paths.h"
#include "egn/codec/egn_expand_steps.h"

#if defined(EXPAND_AVX512)
const int EXPAND_AVX512_BUILT = 1;
#else
const int EXPAND_AVX512_BUILT = 0;
#endif

int EXPexpandAvx512(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size,
                    int set) {
  return EXPexpand(src, srcLength, dst, size, set);
}
