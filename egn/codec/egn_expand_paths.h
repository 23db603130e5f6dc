// The expansion's paths: the baseline that every build has, one for processors with SSSE3 that x86
// builds add, and one for processors with AVX-512 BW and VBMI that 64-bit x86 builds other than
// Windows' add. EGNexpand takes the fastest path the processor runs; the tests run each.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum EGNexpandPath {
  EGN_EXPAND_BASELINE,
  EGN_EXPAND_SSSE3,
  EGN_EXPAND_AVX512,
  EGN_EXPAND_PATH_COUNT
};

// 1 when this build has path and this processor can run it. Never reports.
int EGNexpandPathRuns(EGNexpandPath path);

// EGNexpand on path, which must be one that runs here: the same contract and the same results.
int EGNexpandOnPath(EGNexpandPath path, const unsigned char* src, size_t srcLength,
                    unsigned char* dst, uint32_t size, int set);
