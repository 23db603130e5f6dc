// Expansion of the EGN LZSS stream into the BMP file image.
#include "egn/egn_format.h"

#include <string.h>

// Output is written in stores of up to 16 bytes that may run up to 15 bytes past the end of an
// item, into bytes the following items write again before anything reads them. Literals are read
// 8 at a time, so decoding a group may read up to 23 bytes: its flag byte, seven match words, then
// 8 from its last literal on.
enum { EXPAND_GROUP_READ = 1 + 2 * 7 + 8, EXPAND_STORE = 16, EXPAND_GROUP_ITEMS = 8 };
static_assert(EXPAND_STORE <= EGN_SPARE_BYTES + 1, "stores past size must stay in the spare room");

// The group decoder serves both the uncut bulk and the cut end of the output; inlined into each
// loop it loses the tests the bulk does not need.
#if defined(__GNUC__)
#define EXP_INLINE inline __attribute__((always_inline))
#else
#define EXP_INLINE inline
#endif

struct EXPparameters {
  int offsetBits;
  unsigned offsetMask;
  size_t minLength;
  size_t groupRoom;  // output bytes under which a group's items must be cut at size
};

// Stores the 8 bytes of value, byte k taken from bits 8k to 8k + 7.
static EXP_INLINE void EXPstoreLittleEndian(unsigned char* p, uint64_t value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  value = __builtin_bswap64(value);
#endif
  memcpy(p, &value, 8);
}

// One byte repeated, stored 16 at a time: a match with offset 1, the commonest item of flat
// pictures, costs no loads. Where the output has room (cut 0), two stores are made before the
// length is tested, so that matches of up to 32 bytes take no loop.
static EXP_INLINE void EXPrepeatByte(unsigned char* p, const unsigned char* stop, int cut) {
  const uint64_t repeated = p[-1] * 0x0101010101010101u;
  if (!cut) {
    EXPstoreLittleEndian(p, repeated);
    EXPstoreLittleEndian(p + 8, repeated);
    p += EXPAND_STORE;
  }
  do {
    EXPstoreLittleEndian(p, repeated);
    EXPstoreLittleEndian(p + 8, repeated);
    p += EXPAND_STORE;
  } while (p < stop);
}

// A period of 2 to 7 bytes is replicated in a register, built by doubling, and stored by the
// largest whole number of periods that fits in its 8 bytes: two stores a round.
static const unsigned char PERIOD_STEP[8] = {0, 8, 8, 6, 8, 5, 6, 7};
static EXP_INLINE void EXPrepeatPeriod(unsigned char* p, const unsigned char* stop, size_t offset) {
  const unsigned char* from = p - offset;
  uint64_t period = 0;
  for (size_t i = 0; i < offset; i++) period |= (uint64_t)from[i] << (8 * i);
  for (size_t bits = 8 * offset; bits < 64; bits *= 2) period |= period << bits;
  const size_t step = PERIOD_STEP[offset];
  do {
    EXPstoreLittleEndian(p, period);
    EXPstoreLittleEndian(p + step, period);
    p += 2 * step;
  } while (p < stop);
}

// Copies from offset bytes back in chunks no longer than the offset, so each chunk reads only
// bytes produced by then; with room (cut 0) as two chunks of 16 before the first length test.
static EXP_INLINE void EXPcopyBack(unsigned char* p, const unsigned char* stop, size_t offset, int cut) {
  const unsigned char* from = p - offset;
  if (offset >= EXPAND_STORE) {
    if (!cut) {
      memcpy(p, from, EXPAND_STORE);
      p += EXPAND_STORE;
      from += EXPAND_STORE;
    }
    do {
      memcpy(p, from, EXPAND_STORE);
      p += EXPAND_STORE;
      from += EXPAND_STORE;
    } while (p < stop);
    return;
  }
  do {
    memcpy(p, from, 8);
    p += 8;
    from += 8;
  } while (p < stop);
}

// Produces a match's bytes from out up to end. Offset 0 names the byte being written, which holds
// nothing yet: it yields zeros, as do positions before the start of the output. Offsets are tested
// in the order of their frequency in pictures: 1 (runs of one byte), far ones, then short periods.
static EXP_INLINE void EXPcopyMatch(unsigned char* dst, size_t out, size_t end, size_t offset, int cut) {
  unsigned char* p = dst + out;
  unsigned char* const stop = dst + end;
  if (offset - 1 >= out) {
    // offset 0 wraps around to the largest value: it lands here with the offsets reaching before
    // the start.
    unsigned char* zerosStop = offset == 0 || end <= offset ? stop : dst + offset;
    do {
      memset(p, 0, EXPAND_STORE);
      p += EXPAND_STORE;
    } while (p < zerosStop);
    p = zerosStop;
    if (p == stop) return;
  }
  if (offset == 1)
    EXPrepeatByte(p, stop, cut);
  else if (offset >= 8)
    EXPcopyBack(p, stop, offset, cut);
  else
    EXPrepeatPeriod(p, stop, offset);
}

// The number of leading 1 bits of each flag byte: the literals that come in a row.
struct EXPleadingOnes {
  unsigned char count[256];
};
static constexpr EXPleadingOnes EXPcountLeadingOnes() {
  EXPleadingOnes table = {};
  for (unsigned flags = 0; flags < 256; flags++) {
    unsigned char n = 0;
    while (n < 8 && (flags << n & 0x80)) n++;
    table.count[flags] = n;
  }
  return table;
}
static constexpr EXPleadingOnes LEADING_ONES = EXPcountLeadingOnes();

// Decodes the match word at src + i into dst + o and returns the output position after it, cut at
// size when cut is 1.
static EXP_INLINE size_t EXPmatch(const unsigned char* src, size_t i, unsigned char* dst, size_t o, size_t size, int cut,
                              const EXPparameters* parameters) {
  const unsigned word = (unsigned)src[i] << 8 | src[i + 1];
  const size_t length = (word >> parameters->offsetBits) + parameters->minLength;
  const size_t end = cut && size - o < length ? size : o + length;
  EXPcopyMatch(dst, o, end, word & parameters->offsetMask, cut);
  return end;
}

// Decodes one group from src + *in, which must hold EXPAND_GROUP_READ readable bytes. With cut 1
// it stops once size bytes exist; with cut 0 the caller has made sure that the whole group fits
// below size, and no item is tested against it. *in advances by the bytes the decoded items take.
// Each run of literals is one 8-byte copy, of which the bytes past the run are written again by
// what follows. The two commonest flag bytes, all literals (noise) and all matches (flat
// pictures), skip the flag bookkeeping.
static EXP_INLINE void EXPgroup(const unsigned char* src, size_t* in, unsigned char* dst, size_t* out, size_t size, int cut,
                            const EXPparameters* parameters) {
  size_t i = *in;
  size_t o = *out;
  unsigned flags = src[i++];
  if (flags == 0xFF && (!cut || size - o >= EXPAND_GROUP_ITEMS)) {
    memcpy(dst + o, src + i, EXPAND_GROUP_ITEMS);
    *in = i + EXPAND_GROUP_ITEMS;
    *out = o + EXPAND_GROUP_ITEMS;
    return;
  }
  if (flags == 0) {
    for (int item = 0; item < EXPAND_GROUP_ITEMS; item++) {
      o = EXPmatch(src, i, dst, o, size, cut, parameters);
      i += 2;
      if (cut && o >= size) break;
    }
    *in = i;
    *out = o;
    return;
  }
  unsigned items = EXPAND_GROUP_ITEMS;
  for (;;) {
    if (flags & 0x80) {
      size_t literals = LEADING_ONES.count[flags];
      if (cut && literals > size - o) literals = size - o;
      memcpy(dst + o, src + i, 8);
      i += literals;
      o += literals;
      items -= (unsigned)literals;
      if (items == 0 || (cut && o >= size)) break;
      flags = flags << literals & 0xFF;
    }
    o = EXPmatch(src, i, dst, o, size, cut, parameters);
    i += 2;
    items--;
    if (items == 0 || (cut && o >= size)) break;
    flags = flags << 1 & 0xFF;
  }
  *in = i;
  *out = o;
}

// The bulk of the output is decoded by whole groups straight from the stream, with no test against
// size, while a group's longest output fits below size and its bytes surely lie in the stream. The
// rest is decoded with every item cut at size, the last few stream bytes copied to a zero-padded
// buffer so the same group decoder serves them; a stream that ran out shows as items that took
// more bytes than it had.
int EGNexpand(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size, int set) {
  if (set < 0 || set >= EGN_SET_COUNT) return 0;
  EXPparameters parameters;
  parameters.offsetBits = EGN_PARAMETER_SETS[set].offsetBits;
  parameters.offsetMask = (1u << parameters.offsetBits) - 1;
  parameters.minLength = (size_t)EGN_PARAMETER_SETS[set].minLength;
  const size_t longestMatch = (0xFFFFu >> parameters.offsetBits) + parameters.minLength;
  parameters.groupRoom = EXPAND_GROUP_ITEMS * longestMatch + 2 * EXPAND_STORE;
  size_t in = 0;
  size_t out = 0;
  while (size - out >= parameters.groupRoom && srcLength - in >= EXPAND_GROUP_READ)
    EXPgroup(src, &in, dst, &out, size, 0, &parameters);
  unsigned char tail[2 * EXPAND_GROUP_READ] = {0};
  const unsigned char* stream = src;
  size_t streamLength = srcLength;
  while (out < size) {
    if (streamLength - in < EXPAND_GROUP_READ && stream != tail) {
      streamLength -= in;
      if (streamLength) memcpy(tail, stream + in, streamLength);
      stream = tail;
      in = 0;
    }
    if (in >= streamLength) return 0;
    EXPgroup(stream, &in, dst, &out, size, 1, &parameters);
  }
  return in <= streamLength;
}
