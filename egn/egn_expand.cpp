// Expansion of the EGN LZSS stream into the BMP file image.
#include "egn/egn_format.h"

#include <string.h>

// A group is at most a flag byte and eight two-byte match words. Output is written in 16-byte
// stores that may run up to 15 bytes past the end of an item, into bytes the following items
// write again before anything reads them; items are cut at size, so the spare room holds the rest.
enum { EXPAND_GROUP_BYTES = 17, EXPAND_STORE = 16 };
static_assert(EXPAND_STORE <= EGN_SPARE_BYTES + 1, "stores past size must stay in the spare room");

struct EXPparameters {
  int offsetBits;
  unsigned offsetMask;
  size_t minLength;
};

// Stores the 16-byte pattern at p, p + step, p + 2 step ... while below stop.
static inline void EXPrepeat(unsigned char* p, const unsigned char* stop, const unsigned char* pattern,
                             size_t step) {
  do {
    memcpy(p, pattern, EXPAND_STORE);
    p += step;
  } while (p < stop);
}

// Produces a match's bytes from out up to end. Offset 0 names the byte being written, which holds
// nothing yet: it yields zeros, as do positions before the start of the output.
static inline void EXPcopyMatch(unsigned char* dst, size_t out, size_t end, size_t offset) {
  static const unsigned char ZEROS[EXPAND_STORE] = {0};
  unsigned char* p = dst + out;
  unsigned char* const stop = dst + end;
  if (offset == 0 || offset > out) {
    unsigned char* zerosStop = offset == 0 || end <= offset ? stop : dst + offset;
    EXPrepeat(p, zerosStop, ZEROS, EXPAND_STORE);
    p = zerosStop;
    if (p == stop) return;
  }
  const unsigned char* from = p - offset;
  if (offset >= EXPAND_STORE) {
    // Each store reads only bytes at least 16 behind it, all produced by then.
    do {
      memcpy(p, from, EXPAND_STORE);
      p += EXPAND_STORE;
      from += EXPAND_STORE;
    } while (p < stop);
    return;
  }
  // A short period repeats: the pattern holds it over 16 bytes, and each store advances by the
  // largest whole number of periods that fits.
  unsigned char pattern[EXPAND_STORE];
  for (size_t i = 0; i < offset; i++) pattern[i] = from[i];
  for (size_t i = offset; i < EXPAND_STORE; i++) pattern[i] = pattern[i - offset];
  EXPrepeat(p, stop, pattern, EXPAND_STORE - EXPAND_STORE % offset);
}

// Decodes one group from src + *in, which must hold EXPAND_GROUP_BYTES readable bytes, stopping
// early once size bytes exist. *in advances by the bytes the decoded items take.
static inline void EXPgroup(const unsigned char* src, size_t* in, unsigned char* dst, size_t* out, size_t size,
                            const EXPparameters* parameters) {
  size_t i = *in;
  size_t o = *out;
  unsigned flags = src[i++];
  if (flags == 0xFF) {
    size_t count = size - o < 8 ? size - o : 8;
    memcpy(dst + o, src + i, 8);
    *in = i + count;
    *out = o + count;
    return;
  }
  for (int item = 0; item < 8 && o < size; item++, flags <<= 1) {
    if (flags & 0x80) {
      dst[o++] = src[i++];
      continue;
    }
    unsigned word = (unsigned)src[i] << 8 | src[i + 1];
    i += 2;
    size_t length = (word >> parameters->offsetBits) + parameters->minLength;
    size_t end = size - o < length ? size : o + length;
    EXPcopyMatch(dst, o, end, word & parameters->offsetMask);
    o = end;
  }
  *in = i;
  *out = o;
}

// Whole groups are decoded straight from the stream while one surely fits; the last few bytes are
// copied to a zero-padded buffer so the same group decoder serves them, and a stream that ran out
// shows as items that took more bytes than it had.
int EGNexpand(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size, int set) {
  if (set < 0 || set >= EGN_SET_COUNT) return 0;
  EXPparameters parameters;
  parameters.offsetBits = EGN_PARAMETER_SETS[set].offsetBits;
  parameters.offsetMask = (1u << parameters.offsetBits) - 1;
  parameters.minLength = (size_t)EGN_PARAMETER_SETS[set].minLength;
  size_t in = 0;
  size_t out = 0;
  while (out < size && srcLength - in >= EXPAND_GROUP_BYTES) EXPgroup(src, &in, dst, &out, size, &parameters);
  if (out >= size) return 1;
  unsigned char tail[2 * EXPAND_GROUP_BYTES] = {0};
  size_t tailLength = srcLength - in;
  if (tailLength) memcpy(tail, src + in, tailLength);
  size_t tailIn = 0;
  while (out < size && tailIn < tailLength) EXPgroup(tail, &tailIn, dst, &out, size, &parameters);
  return out >= size && tailIn <= tailLength;
}
