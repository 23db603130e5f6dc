// The set choice of the EGN encoder: the ten optimal parses costed in one pass.
#include "egn/pack_choose.h"

#include <stdint.h>

#include "egn/egn_format.h"
#include "egn/pack_match.h"
#include "egn/pack_parse.h"

int EGNchooseSet(const unsigned char* data, size_t length, int* set) {
  EGNmatcher matcher;
  EGNpath paths[EGN_SET_COUNT];
  int made = 0;
  int ok = EGNmatcherInit(&matcher, data, length, (1u << MATCH_WINDOW_COUNT) - 1);
  while (ok && made < EGN_SET_COUNT) {
    ok = EGNpathInit(&paths[made], made, nullptr);
    made += ok;
  }
  if (ok) {
    for (size_t position = 0; position < length; position++)
      EGNpathStep(paths, EGN_SET_COUNT, position, EGNmatcherFind(&matcher, position));
    uint64_t best = UINT64_MAX;
    for (int candidate = 0; candidate < EGN_SET_COUNT; candidate++) {
      // Whole bytes: sets whose bits differ within the last byte give the same file.
      uint64_t bytes =
          (EGNpathFinish(&paths[candidate], matcher.text + MATCH_ZEROS, length) + 7) / 8;
      if (bytes < best) {
        best = bytes;
        *set = candidate;
      }
    }
  }
  for (int i = 0; i < made; i++) EGNpathFree(&paths[i]);
  EGNmatcherFree(&matcher);
  return ok;
}
