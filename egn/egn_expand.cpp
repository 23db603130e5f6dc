// Expansion of the EGN LZSS stream into the BMP file image.
#include "egn/egn_format.h"

#include <string.h>

// Output is written in stores of up to 16 bytes that may run up to 15 bytes past the end of an
// item, into bytes the following items write again before anything reads them; items are cut at
// size, so the spare room holds the rest. Literals are read 8 at a time, so decoding a group may
// read up to 23 bytes: its flag byte, seven match words, then 8 from its last literal on.
enum { EXPAND_GROUP_READ = 1 + 2 * 7 + 8, EXPAND_STORE = 16 };
static_assert(EXPAND_STORE <= EGN_SPARE_BYTES + 1, "stores past size must stay in the spare room");

struct EXPparameters {
  int offsetBits;
  unsigned offsetMask;
  size_t minLength;
};

// Stores the 8 bytes of value, byte k taken from bits 8k to 8k + 7.
static inline void EXPstoreLittleEndian(unsigned char* p, uint64_t value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  value = __builtin_bswap64(value);
#endif
  memcpy(p, &value, 8);
}

// Produces a match's bytes from out up to end. Offset 0 names the byte being written, which holds
// nothing yet: it yields zeros, as do positions before the start of the output.
static inline void EXPcopyMatch(unsigned char* dst, size_t out, size_t end, size_t offset) {
  unsigned char* p = dst + out;
  unsigned char* const stop = dst + end;
  if (offset == 0 || offset > out) {
    unsigned char* zerosStop = offset == 0 || end <= offset ? stop : dst + offset;
    do {
      memset(p, 0, EXPAND_STORE);
      p += EXPAND_STORE;
    } while (p < zerosStop);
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
  if (offset >= 8) {
    do {
      memcpy(p, from, 8);
      p += 8;
      from += 8;
    } while (p < stop);
    return;
  }
  // A period of 1 to 7 bytes is replicated in a register, built by doubling, and stored by the
  // largest whole number of periods that fits in its 8 bytes.
  uint64_t period = from[0] * 0x0101010101010101u;
  if (offset > 1) {
    period = 0;
    for (size_t i = 0; i < offset; i++) period |= (uint64_t)from[i] << (8 * i);
    for (size_t bits = 8 * offset; bits < 64; bits *= 2) period |= period << bits;
  }
  const size_t step = 8 - 8 % offset;
  do {
    EXPstoreLittleEndian(p, period);
    p += step;
  } while (p < stop);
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

// Decodes one group from src + *in, which must hold EXPAND_GROUP_READ readable bytes, stopping
// early once size bytes exist. *in advances by the bytes the decoded items take. Each run of
// literals is one 8-byte copy, of which the bytes past the run are written again by what follows.
static inline void EXPgroup(const unsigned char* src, size_t* in, unsigned char* dst, size_t* out, size_t size,
                            const EXPparameters* parameters) {
  size_t i = *in;
  size_t o = *out;
  unsigned flags = src[i++];
  unsigned items = 8;
  for (;;) {
    size_t literals = LEADING_ONES.count[flags];
    if (literals > size - o) literals = size - o;
    memcpy(dst + o, src + i, 8);
    i += literals;
    o += literals;
    items -= (unsigned)literals;
    if (items == 0 || o >= size) break;
    flags = flags << literals << 1 & 0xFF;
    items--;
    unsigned word = (unsigned)src[i] << 8 | src[i + 1];
    i += 2;
    size_t length = (word >> parameters->offsetBits) + parameters->minLength;
    size_t end = size - o < length ? size : o + length;
    EXPcopyMatch(dst, o, end, word & parameters->offsetMask);
    o = end;
    if (items == 0 || o >= size) break;
  }
  *in = i;
  *out = o;
}

// Whole groups are decoded straight from the stream while one surely fits; the last few bytes are
// then copied to a zero-padded buffer so the same group decoder serves them, and a stream that
// ran out shows as items that took more bytes than it had.
int EGNexpand(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size, int set) {
  if (set < 0 || set >= EGN_SET_COUNT) return 0;
  EXPparameters parameters;
  parameters.offsetBits = EGN_PARAMETER_SETS[set].offsetBits;
  parameters.offsetMask = (1u << parameters.offsetBits) - 1;
  parameters.minLength = (size_t)EGN_PARAMETER_SETS[set].minLength;
  unsigned char tail[2 * EXPAND_GROUP_READ] = {0};
  const unsigned char* stream = src;
  size_t streamLength = srcLength;
  size_t in = 0;
  size_t out = 0;
  while (out < size) {
    if (streamLength - in < EXPAND_GROUP_READ && stream != tail) {
      streamLength -= in;
      if (streamLength) memcpy(tail, stream + in, streamLength);
      stream = tail;
      in = 0;
    }
    if (in >= streamLength) return 0;
    // Groups of eight literals, where a picture is noisy, are copied whole; the loop leaves a
    // whole group's bytes behind it for the decoder of one group.
    while (stream[in] == 0xFF && streamLength - in >= EXPAND_GROUP_READ + 9 && size - out >= 8) {
      memcpy(dst + out, stream + in + 1, 8);
      in += 9;
      out += 8;
    }
    if (out < size) EXPgroup(stream, &in, dst, &out, size, &parameters);
  }
  return in <= streamLength;
}
