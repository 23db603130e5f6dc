// The EGN encoder: the set chosen, the data parsed into items, the header and the stream written.
#include "egn/pack/egn_pack.h"

#include <stdlib.h>

#include "egn/codec/egn_format.h"
#include "egn/pack/pack_choose.h"
#include "egn/pack/pack_match.h"
#include "egn/pack/pack_parse.h"

// Parses the data with set into trace.
static int EGNparseData(const unsigned char* data, size_t length, int set, EGNparse parse,
                        uint32_t* trace) {
  EGNmatcher matcher;
  if (!EGNmatcherInit(&matcher, data, length, 1u << EGNmatchWindow(set))) return 0;
  int ok = 1;
  if (parse == EGN_PARSE_GREEDY) {
    EGNparseGreedy(&matcher, set, length, trace);
  } else {
    EGNpath path;
    ok = EGNpathInit(&path, set, trace);
    if (ok) EGNparseOptimal(&matcher, &path, length);
    EGNpathFree(&path);
  }
  EGNmatcherFree(&matcher);
  return ok;
}

int EGNpackParsed(const unsigned char* data, size_t length, int set, int longForm, EGNparse parse,
                  unsigned char** file, size_t* fileLength) {
  if (set < EGN_SET_AUTO || set >= EGN_SET_COUNT || static_cast<uint64_t>(length) >> 32 != 0)
    return 0;
  // Every match is at least 2 bytes long and takes 2, so the stream is never longer than all
  // literals: each byte plus a flag byte for every eight. The trace holds an entry per byte.
  size_t flagBytes = length / 8 + 1;
  if (length > SIZE_MAX - flagBytes - EGN_LONG_HEADER_SIZE || length >= SIZE_MAX / sizeof(uint32_t))
    return 0;
  unsigned char* out =
      static_cast<unsigned char*>(malloc(EGN_LONG_HEADER_SIZE + length + flagBytes));
  uint32_t* trace = static_cast<uint32_t*>(malloc((length + 1) * sizeof(uint32_t)));
  int ok = out != nullptr && trace != nullptr;
  // The choice's optimal parse of a whole input is the one packing would search for again.
  int traced = 0;
  if (ok && set == EGN_SET_AUTO)
    ok = EGNchooseSet(data, length, &set, parse == EGN_PARSE_OPTIMAL ? trace : nullptr, &traced);
  if (ok && !traced) ok = EGNparseData(data, length, set, parse, trace);
  if (ok) {
    int useLong = longForm || length >= EGN_SHORT_SIZE_LIMIT;
    size_t headerLength = EGNwriteHeader(out, static_cast<uint32_t>(length), set, useLong);
    *fileLength = headerLength + EGNwriteStream(trace, data, length, set, out + headerLength);
    *file = out;
  } else {
    free(out);
  }
  free(trace);
  return ok;
}

int EGNpack(const unsigned char* data, size_t length, int set, int longForm, unsigned char** file,
            size_t* fileLength) {
  return EGNpackParsed(data, length, set, longForm, EGN_PARSE_GREEDY, file, fileLength);
}
