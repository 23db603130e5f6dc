// Expansion of the EGN LZSS stream into the BMP file image: the baseline path and the choice of
// the path that the processor runs fastest.
#include "egn/codec/egn_expand_paths.h"
#include "egn/codec/egn_expand_steps.h"
#include "egn/codec/egn_format.h"

int EGNexpandPathRuns(EGNexpandPath path) {
  if (path == EGN_EXPAND_BASELINE) return 1;
#if defined(__i386__) || defined(__x86_64__)
  // The built flag is needed beside the processor test: a build without SSSE3 still links
  // EXPexpandSsse3, but as the plain steps.
  if (path == EGN_EXPAND_SSSE3) return EXPAND_SSSE3_BUILT && __builtin_cpu_supports("ssse3");
  // SSSE3 is asked for too, because outside the literal rounds this path runs the SSSE3 shuffles.
  if (path == EGN_EXPAND_AVX512)
    return EXPAND_AVX512_BUILT && __builtin_cpu_supports("ssse3") &&
           __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
#endif
  return 0;
}

int EGNexpandOnPath(EGNexpandPath path, const unsigned char* src, size_t srcLength,
                    unsigned char* dst, uint32_t size, int set) {
  if (path == EGN_EXPAND_SSSE3) return EXPexpandSsse3(src, srcLength, dst, size, set);
  if (path == EGN_EXPAND_AVX512) return EXPexpandAvx512(src, srcLength, dst, size, set);
  // EXPexpand is static, so this is the file's own copy, made without EXPAND_SSSE3; any path other
  // than the two above ends here.
  return EXPexpand(src, srcLength, dst, size, set);
}

int EGNexpand(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size,
              int set) {
  // Chosen once, on the first call, and kept for later ones; the order of the tests makes AVX-512
  // win where both run.
  static const EGNexpandPath fastest = EGNexpandPathRuns(EGN_EXPAND_AVX512)  ? EGN_EXPAND_AVX512
                                       : EGNexpandPathRuns(EGN_EXPAND_SSSE3) ? EGN_EXPAND_SSSE3
                                                                             : EGN_EXPAND_BASELINE;
  return EGNexpandOnPath(fastest, src, srcLength, dst, size, set);
}
