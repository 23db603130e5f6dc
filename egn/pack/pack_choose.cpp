// The set choice of the EGN encoder: the ten optimal parses costed in one pass.
#include "egn/pack/pack_choose.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "egn/codec/egn_format.h"
#include "egn/pack/pack_match.h"
#include "egn/pack/pack_parse.h"

// Inputs up to CHOICE_WHOLE bytes are costed whole; larger ones on CHOICE_SAMPLES blocks of
// 1/CHOICE_FRACTION of the input in all, never less than CHOICE_LEAST (blocks of 256 bytes). Each
// block starts with the bytes before it as history, so its matches are those of the whole input.
static const size_t CHOICE_WHOLE = 64 * 1024, CHOICE_SAMPLES = 64, CHOICE_FRACTION = 16,
                    CHOICE_LEAST = 16 * 1024;

int EGNchooseSet(const unsigned char* data, size_t length, int* set, uint32_t* trace, int* traced) {
  EGNmatcher matcher;
  EGNpath paths[EGN_SET_COUNT];
  int made = 0;
  // The ten traces of a whole input, one after another; without the memory, costs alone.
  uint32_t* traces = nullptr;
  if (trace != nullptr && length <= CHOICE_WHOLE) {
    traces = static_cast<uint32_t*>(malloc(EGN_SET_COUNT * (length + 1) * sizeof(uint32_t)));
  }
  *traced = 0;
  int ok = EGNmatcherInit(&matcher, data, length, (1u << MATCH_WINDOW_COUNT) - 1);
  while (ok && made < EGN_SET_COUNT) {
    uint32_t* own = traces != nullptr ? traces + static_cast<size_t>(made) * (length + 1) : nullptr;
    ok = EGNpathInit(&paths[made], made, own);
    made += ok;
  }
  if (ok) {
    uint64_t costs[EGN_SET_COUNT] = {0};
    if (length <= CHOICE_WHOLE) {
      for (size_t position = 0; position < length; position++)
        EGNpathStep(paths, EGN_SET_COUNT, position, EGNmatcherFind(&matcher, position));
      for (int candidate = 0; candidate < EGN_SET_COUNT; candidate++)
        costs[candidate] = EGNpathFinish(&paths[candidate], matcher.text + MATCH_ZEROS, length);
    } else {
      size_t sampled =
          length / CHOICE_FRACTION < CHOICE_LEAST ? CHOICE_LEAST : length / CHOICE_FRACTION;
      const size_t block = sampled / CHOICE_SAMPLES;
      const size_t stride = length / CHOICE_SAMPLES;
      // Each block at a place of its own within its stride, so that the samples do not all fall
      // on the same columns of a picture whose rows the stride divides.
      uint32_t random = 1;
      for (size_t slot = 0; slot < CHOICE_SAMPLES; slot++) {
        random = random * 1103515245u + 12345u;
        const size_t start = slot * stride + (random >> 8) % (stride - block + 1);
        for (size_t position = start; position < start + block; position++)
          EGNpathStep(paths, EGN_SET_COUNT, position, EGNmatcherFind(&matcher, position));
        for (int candidate = 0; candidate < EGN_SET_COUNT; candidate++)
          costs[candidate] += EGNpathRestart(&paths[candidate]);
      }
    }
    // Whole bytes: sets whose bits differ within the last byte give the same file.
    uint64_t best = UINT64_MAX;
    for (int candidate = 0; candidate < EGN_SET_COUNT; candidate++) {
      if ((costs[candidate] + 7) / 8 < best) {
        best = (costs[candidate] + 7) / 8;
        *set = candidate;
      }
    }
    if (traces != nullptr) {
      memcpy(trace, traces + static_cast<size_t>(*set) * (length + 1),
             (length + 1) * sizeof(uint32_t));
      *traced = 1;
    }
  }
  for (int i = 0; i < made; i++) EGNpathFree(&paths[i]);
  EGNmatcherFree(&matcher);
  free(traces);
  return ok;
}
