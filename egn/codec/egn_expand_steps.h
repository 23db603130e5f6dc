// The steps of the EGN expansion, each inlined into the loops of every expansion path: a file that
// defines EXPAND_SSSE3 before including this one is compiled for SSSE3 and gets its pattern
// stores; one that defines EXPAND_AVX512 as well gets the AVX-512 rounds over literal groups.
// Only the files of the expansion include it.
#pragma once

#include <string.h>

#include "egn/codec/egn_format.h"

#if defined(EXPAND_AVX512)
#include <immintrin.h>
#endif
#if defined(EXPAND_SSSE3)
#include <tmmintrin.h>
#endif

// Output is written in stores of up to 16 bytes that may run up to 15 bytes past the end of an
// item, into bytes the following items write again before anything reads them. Literals are read
// 8 at a time, also for the empty run that ends a group whose last item is a match, so decoding a
// group may read up to 24 bytes: its flag byte, seven match words and a literal, then 8 more.
enum { EXPAND_GROUP_READ = 1 + 2 * 7 + 1 + 8, EXPAND_STORE = 16, EXPAND_GROUP_ITEMS = 8 };
static_assert(EXPAND_STORE <= EGN_SPARE_BYTES + 1, "stores past size must stay in the spare room");

// The group decoder serves both the bulk of the output, where nothing is cut at size, and its end;
// inlined into each loop it loses the tests that the bulk does not need.
#if defined(__GNUC__)
#define EXP_INLINE inline __attribute__((always_inline))
#else
#define EXP_INLINE inline
#endif

struct EXPparameters {
  int offsetBits;
  unsigned offsetMask;
  size_t minLength;
  size_t groupRoom;  // output room in which a group's items need no cut at size
};

// Runs of one byte are chains of offset-1 matches. Each would read the byte the one before it has
// just stored, a wait on the store for every item; the byte is kept in a register instead, valid
// while the output position is still end. It starts as the zero byte before the output's start.
struct EXPrun {
  uint64_t repeated;  // the byte at end - 1 in each of its 8 bytes
  size_t end;
};

// Stores the 8 bytes of value, byte k taken from bits 8k to 8k + 7.
static EXP_INLINE void EXPstoreLittleEndian(unsigned char* p, uint64_t value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  value = __builtin_bswap64(value);
#endif
  memcpy(p, &value, 8);
}

// Loads 8 bytes as a value, byte k into bits 8k to 8k + 7.
static EXP_INLINE uint64_t EXPloadLittleEndian(const unsigned char* p) {
  uint64_t value;
  memcpy(&value, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  value = __builtin_bswap64(value);
#endif
  return value;
}

// An offset-1 match from out to end: the byte before it, repeated, 16 bytes a store. Where the
// output has room (cut 0), two stores are made before the first test, so that matches of up to
// 32 bytes take no loop.
static EXP_INLINE void EXPrepeatByte(unsigned char* dst, size_t out, size_t end, int cut,
                                     EXPrun* run) {
  if (out != run->end) run->repeated = dst[out - 1] * 0x0101010101010101u;
  run->end = end;
  unsigned char* p = dst + out;
  unsigned char* const stop = dst + end;
  if (!cut) {
    EXPstoreLittleEndian(p, run->repeated);
    EXPstoreLittleEndian(p + 8, run->repeated);
    p += EXPAND_STORE;
  }
  do {
    EXPstoreLittleEndian(p, run->repeated);
    EXPstoreLittleEndian(p + 8, run->repeated);
    p += EXPAND_STORE;
  } while (p < stop);
}

// A period of 2 to 7 bytes is replicated in a register, by a multiplication that puts a copy of
// it every offset bytes (a loop of doublings would take a different number of rounds for each
// offset), and stored by the largest whole number of periods that fits in its 8 bytes, two stores
// a round.
struct EXPperiods {
  uint64_t copies[8];  // a 1 in the lowest bit of each copy
  unsigned char step[8];
};
static constexpr EXPperiods EXPlistPeriods() {
  EXPperiods table = {};
  for (unsigned offset = 2; offset < 8; offset++) {
    for (unsigned byte = 0; byte < 8; byte += offset)
      table.copies[offset] |= static_cast<uint64_t>(1) << (8 * byte);
    table.step[offset] = static_cast<unsigned char>(8 - 8 % offset);
  }
  return table;
}
static constexpr EXPperiods PERIODS = EXPlistPeriods();
static EXP_INLINE void EXPrepeatPeriod(unsigned char* p, const unsigned char* stop, size_t offset,
                                       int cut) {
  const unsigned char* from = p - offset;
  const uint64_t bytes =
      EXPloadLittleEndian(from) & ((static_cast<uint64_t>(1) << (8 * offset)) - 1);
  const uint64_t period = bytes * PERIODS.copies[offset];
  const size_t step = PERIODS.step[offset];
  if (!cut) {
    EXPstoreLittleEndian(p, period);
    EXPstoreLittleEndian(p + step, period);
    p += 2 * step;
  }
  do {
    EXPstoreLittleEndian(p, period);
    EXPstoreLittleEndian(p + step, period);
    p += 2 * step;
  } while (p < stop);
}

// Copies from offset bytes back in chunks no longer than the offset, so each chunk reads only
// bytes produced by then; with room (cut 0), two chunks of 16 are copied before the first test.
static EXP_INLINE void EXPcopyBack(unsigned char* p, const unsigned char* stop, size_t offset,
                                   int cut) {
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

#if defined(EXPAND_SSSE3)
// A period of 2 to 15 bytes is spread over a 16-byte register by one shuffle, byte j taken from
// byte j modulo the offset; row 16 keeps every byte in place and serves every longer offset, and
// row 0 takes no byte: offset 0 yields zeros.
struct EXPshuffles {
  unsigned char spread[EXPAND_STORE + 1][EXPAND_STORE];
  unsigned char step[EXPAND_STORE];
};
static constexpr EXPshuffles EXPlistShuffles() {
  EXPshuffles table = {};
  for (unsigned j = 0; j < EXPAND_STORE; j++) table.spread[0][j] = 0x80;
  for (unsigned offset = 1; offset <= EXPAND_STORE; offset++) {
    for (unsigned j = 0; j < EXPAND_STORE; j++)
      table.spread[offset][j] = static_cast<unsigned char>(j % offset);
  }
  for (unsigned offset = 2; offset < EXPAND_STORE; offset++)
    table.step[offset] = static_cast<unsigned char>(EXPAND_STORE - EXPAND_STORE % offset);
  return table;
}
static constexpr EXPshuffles SHUFFLES = EXPlistShuffles();

// A match of up to 16 bytes with any offset no longer than the output so far, where it has room, in
// one shuffled store: the short matches of photographs mix every offset, and a branch on the offset
// mispredicts there. Below 16, the load takes bytes not produced yet, which the shuffle never
// picks.
static EXP_INLINE void EXPshortMatch(unsigned char* p, size_t offset) {
  const size_t row = offset < EXPAND_STORE ? offset : static_cast<size_t>(EXPAND_STORE);
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - offset));
  _mm_storeu_si128(
      reinterpret_cast<__m128i*>(p),
      _mm_shuffle_epi8(bytes,
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(SHUFFLES.spread[row]))));
}

// A match of more than 16 bytes with an offset of 2 to 15, where the output has room: the spread
// period is stored by the largest whole number of periods that fits in the register, two stores a
// round. Offsets up to 8 load 8 bytes, like the literals' stores before them, so that the load can
// take its bytes from a single store.
static EXP_INLINE void EXPspreadPeriod(unsigned char* p, const unsigned char* stop, size_t offset) {
  const __m128i* from = reinterpret_cast<const __m128i*>(p - offset);
  const __m128i bytes = offset <= 8 ? _mm_loadl_epi64(from) : _mm_loadu_si128(from);
  const __m128i spread = _mm_shuffle_epi8(
      bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(SHUFFLES.spread[offset])));
  const size_t step = SHUFFLES.step[offset];
  do {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), spread);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + step), spread);
    p += 2 * step;
  } while (p < stop);
}
#endif

// Produces the bytes of a match with an offset other than 1 from out up to end. Offset 0 names the
// byte being written, which holds nothing yet: it yields zeros, as do positions before the start of
// the output. With shortStores 1, matches of up to 16 bytes take EXPshortMatch where it is built.
static EXP_INLINE void EXPcopyMatch(unsigned char* dst, size_t out, size_t end, size_t offset,
                                    int cut, int shortStores) {
  unsigned char* p = dst + out;
  unsigned char* const stop = dst + end;
  // Offset 0 wraps around to the largest value and lands here with the offsets reaching before
  // the start.
  if (offset - 1 >= out) {
    unsigned char* zerosStop = offset == 0 || end <= offset ? stop : dst + offset;
    do {
      memset(p, 0, EXPAND_STORE);
      p += EXPAND_STORE;
    } while (p < zerosStop);
    p = zerosStop;
    if (p == stop) return;
  }
#if defined(EXPAND_SSSE3)
  if (shortStores && !cut && stop - p <= EXPAND_STORE) {
    EXPshortMatch(p, offset);
    return;
  }
  if (!cut && offset < EXPAND_STORE) {
    EXPspreadPeriod(p, stop, offset);
    return;
  }
#else
  (void)shortStores;  // the baseline has no shuffles
#endif
  if (offset >= 8)
    EXPcopyBack(p, stop, offset, cut);
  else
    EXPrepeatPeriod(p, stop, offset, cut);
}

// Produces the bytes of a match from out up to end, cut and shortStores as for EXPcopyMatch. Offset
// 1 comes first: it is the commonest item of flat pictures. At the output's start it repeats the
// zero byte that the run starts with.
static EXP_INLINE void EXPproduce(unsigned char* dst, size_t out, size_t end, size_t offset,
                                  int cut, int shortStores, EXPrun* run) {
  if (offset == 1)
    EXPrepeatByte(dst, out, end, cut, run);
  else
    EXPcopyMatch(dst, out, end, offset, cut, shortStores);
}

// Decodes the match word at src + i into dst + o and returns the output position after it, cut at
// size when cut is 1; shortStores as for EXPcopyMatch.
static EXP_INLINE size_t EXPmatch(const unsigned char* src, size_t i, unsigned char* dst, size_t o,
                                  size_t size, int cut, int shortStores,
                                  const EXPparameters* parameters, EXPrun* run) {
  const unsigned word = static_cast<unsigned>(src[i]) << 8 | src[i + 1];
  const size_t length = (word >> parameters->offsetBits) + parameters->minLength;
  const size_t end = cut && size - o < length ? size : o + length;
  EXPproduce(dst, o, end, word & parameters->offsetMask, cut, shortStores, run);
  return end;
}

// 1 when the eight match words at words are one and the same.
static EXP_INLINE int EXPsameWords(const unsigned char* words) {
  uint64_t first;
  uint64_t second;
  memcpy(&first, words, 8);
  memcpy(&second, words + 8, 8);
  const uint64_t repeated = (first & 0xFFFF) * 0x0001000100010001u;
  return (first == repeated) & (second == repeated);
}

// For each flag byte, the runs of literals in its group: 4 bits a run, first run lowest, one run
// before each match (possibly empty) and the run after the last; the number of matches in bits
// 60 to 63. Decoding a group then shifts a register instead of looking up every run.
struct EXPgroupRuns {
  uint64_t runs[256];
};
static constexpr EXPgroupRuns EXPlistGroupRuns() {
  EXPgroupRuns table = {};
  for (unsigned flags = 0; flags < 256; flags++) {
    uint64_t runs = 0;
    unsigned field = 0;
    unsigned literals = 0;
    for (unsigned bit = 0x80; bit; bit >>= 1) {
      if (flags & bit) {
        literals++;
        continue;
      }
      runs |= static_cast<uint64_t>(literals) << (4 * field++);
      literals = 0;
    }
    runs |= static_cast<uint64_t>(literals) << (4 * field);
    table.runs[flags] = runs | static_cast<uint64_t>(field) << 60;
  }
  return table;
}
static constexpr EXPgroupRuns GROUP_RUNS = EXPlistGroupRuns();

// Decodes one group from src + *in, which must hold EXPAND_GROUP_READ readable bytes. With cut 1
// it stops once size bytes exist; with cut 0 the caller has made sure that the whole group fits in
// the output, and no item is tested against size. *in advances by the bytes the decoded items take.
static EXP_INLINE void EXPgroup(const unsigned char* src, size_t* in, unsigned char* dst,
                                size_t* out, size_t size, int cut, const EXPparameters* parameters,
                                EXPrun* run) {
  size_t i = *in;
  size_t o = *out;
  unsigned flags = src[i++];
  if (flags == 0) {
    // Eight matches, the usual group of flat pictures: no flag bookkeeping. Their matches are runs
    // and rows copied whole, whose offsets the processor predicts well; there the short matches'
    // test of the length measured slower than the copies by offset. Matches of one offset in a row
    // copy as one match of their lengths together: eight equal words, which long runs and rows
    // make where the longest match is short, are one match of eight times the length.
    if (!cut && EXPsameWords(src + i)) {
      const unsigned word = static_cast<unsigned>(src[i]) << 8 | src[i + 1];
      const size_t end =
          o + EXPAND_GROUP_ITEMS * ((word >> parameters->offsetBits) + parameters->minLength);
      EXPproduce(dst, o, end, word & parameters->offsetMask, 0, 0, run);
      *in = i + 2 * EXPAND_GROUP_ITEMS;
      *out = end;
      return;
    }
    for (int item = 0; item < EXPAND_GROUP_ITEMS; item++) {
      o = EXPmatch(src, i, dst, o, size, cut, 0, parameters, run);
      i += 2;
      if (cut && o >= size) break;
    }
    *in = i;
    *out = o;
    return;
  }
  uint64_t runs = GROUP_RUNS.runs[flags];
  for (unsigned matches = static_cast<unsigned>(runs >> 60);; matches--) {
    size_t literals = runs & 15;
    runs >>= 4;
    if (cut && literals > size - o) literals = size - o;
    memcpy(dst + o, src + i, 8);
    i += literals;
    o += literals;
    if (matches == 0 || (cut && o >= size)) break;
    o = EXPmatch(src, i, dst, o, size, cut, 1, parameters, run);
    i += 2;
    if (cut && o >= size) break;
  }
  *in = i;
  *out = o;
}

#if defined(EXPAND_SSSE3)
// A stretch of literal groups with a short match here and there, as photographs make, is decoded
// eight groups a round: the flag bytes of eight literal groups lie every 9 bytes, so one mask of
// the 0xFF bytes among the next 64 finds the first group with a match, and the eight groups'
// literals are copied before looking at it. Runs of literal groups cost one branch a round, and a
// group with one match of up to 16 bytes among seven literals takes no branch of its own: its
// stream length is fixed, its match is stored by one shuffle whatever its offset. A group with
// two such matches, common in mottled photographs, takes one branch more; any other group is left
// to the group decoder. A round reads up to 82 stream bytes and writes up to 102 output bytes past
// the output position, advancing it by at most 94.
enum { EXPAND_LITERAL_READ = 128, EXPAND_LITERAL_ROOM = 128 };
static const uint64_t EXPAND_LITERAL_FLAGS = 0x8040201008040201u;  // bytes 0, 9, ... 63

// The rounds are a function of their own, so that the group decoder's loop, which flat pictures
// spend their time in, keeps its registers; the AVX-512 path compiles only them for AVX-512: the
// group decoder compiled for it measured slower on flat pictures.
#if defined(EXPAND_AVX512)
#define EXP_AVX512_TARGET target("avx512f,avx512bw,avx512vbmi")
#define EXP_ROUND_INLINE inline __attribute__((always_inline, EXP_AVX512_TARGET))
#define EXP_ROUNDS __attribute__((noinline, EXP_AVX512_TARGET))
#else
#define EXP_ROUND_INLINE EXP_INLINE
#define EXP_ROUNDS __attribute__((noinline))
#endif

#if defined(EXPAND_AVX512)
// Byte k of eight literal groups' output comes from byte k + k / 8 + 1 of their stream: of the
// first 64 bytes up to byte 62, of the 64 that start at byte 8 (index 64 on) from there.
struct EXPliteralPicks {
  unsigned char index[64];
};
static constexpr EXPliteralPicks EXPlistLiteralPicks() {
  EXPliteralPicks table = {};
  for (unsigned k = 0; k < 64; k++) {
    const unsigned from = k + k / 8 + 1;
    table.index[k] = static_cast<unsigned char>(from < 64 ? from : 64 + from - 8);
  }
  return table;
}
static constexpr EXPliteralPicks LITERAL_PICKS = EXPlistLiteralPicks();
#endif

// Copies the literals of the eight groups at from, taking each as a literal group, to the 64 bytes
// at to, and returns EXPAND_LITERAL_FLAGS with the bits of the groups whose flag byte is not 0xFF
// cleared.
static EXP_ROUND_INLINE uint64_t EXPliteralRound(const unsigned char* from, unsigned char* to) {
#if defined(EXPAND_AVX512)
  const __m512i head = _mm512_loadu_si512(from);
  const __m512i tail = _mm512_loadu_si512(from + 8);
  _mm512_storeu_si512(
      to, _mm512_permutex2var_epi8(head, _mm512_loadu_si512(LITERAL_PICKS.index), tail));
  return _mm512_mask_cmpeq_epi8_mask(EXPAND_LITERAL_FLAGS, head, _mm512_set1_epi8(-1));
#else
  const __m128i ones = _mm_set1_epi8(-1);
  uint64_t mask = 0;
#pragma GCC unroll 4
  for (int k = 0; k < 4; k++) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * k));
    mask |=
        static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, ones))))
        << (16 * k);
  }
#pragma GCC unroll 8
  for (int group = 0; group < EXPAND_GROUP_ITEMS; group++)
    memcpy(to + 8 * group, from + 9 * group + 1, 8);
  return mask & EXPAND_LITERAL_FLAGS;
#endif
}

// The positions in the stream and the output, taken and returned by value: a call that took their
// addresses would keep the group decoder's positions in memory.
struct EXPposition {
  size_t in;
  size_t out;
};

static EXP_ROUNDS EXPposition EXPliteralRounds(const unsigned char* src, size_t srcLength,
                                               unsigned char* dst, size_t size,
                                               EXPparameters parameters, EXPposition at) {
  size_t i = at.in;
  size_t o = at.out;
  while (srcLength - i >= EXPAND_LITERAL_READ &&
         size - o >= parameters.groupRoom + EXPAND_LITERAL_ROOM) {
    const uint64_t literalFlags = EXPliteralRound(src + i, dst + o);
    if (literalFlags == EXPAND_LITERAL_FLAGS) {
      i += 72;
      o += 64;
      continue;
    }
    const unsigned first =
        static_cast<unsigned>(__builtin_ctzll(literalFlags ^ EXPAND_LITERAL_FLAGS));
    i += first;
    o += first - first / 9;
    const uint64_t runs = GROUP_RUNS.runs[src[i]];
    const unsigned matches = static_cast<unsigned>(runs >> 60);
    if (matches > 2) break;
    // The group's literals before its first match were copied with the round's groups; a group of
    // two matches has 6 literals and 11 stream bytes.
    const size_t before = runs & 15;
    const unsigned word = static_cast<unsigned>(src[i + 1 + before]) << 8 | src[i + 2 + before];
    const size_t length = (word >> parameters.offsetBits) + parameters.minLength;
    if (length > EXPAND_STORE) break;
    if (matches == 1) {
      EXPshortMatch(dst + o + before, word & parameters.offsetMask);
      memcpy(dst + o + before + length, src + i + 3 + before, 8);
      i += 10;
      o += 7 + length;
      continue;
    }
    const size_t between = runs >> 4 & 15;
    const size_t from = i + 3 + before + between;
    const unsigned wordOn = static_cast<unsigned>(src[from]) << 8 | src[from + 1];
    const size_t lengthOn = (wordOn >> parameters.offsetBits) + parameters.minLength;
    if (lengthOn > EXPAND_STORE) break;
    size_t to = o + before;
    EXPshortMatch(dst + to, word & parameters.offsetMask);
    to += length;
    memcpy(dst + to, src + i + 3 + before, 8);
    to += between;
    EXPshortMatch(dst + to, wordOn & parameters.offsetMask);
    memcpy(dst + to + lengthOn, src + from + 2, 8);
    i += 11;
    o += 6 + length + lengthOn;
  }
  at.in = i;
  at.out = o;
  return at;
}

#endif

// Groups of eight literals, where a picture is noisy, are copied by a loop of their own, which
// leaves the room and the stream bytes that the bulk's group decoder needs after them. Where the
// SSSE3 rounds are built, a stretch of four literal groups or more past the longest offset is
// theirs. Otherwise both limits are counted in whole groups beforehand, four groups are tested and
// copied a round, since the loop's own steps, not the copies, bound its speed, and single groups
// finish the stretch. Other groups pay one test.
static EXP_INLINE void EXPliteralStretch(const unsigned char* src, size_t srcLength, size_t* in,
                                         unsigned char* dst, size_t size, size_t* out,
                                         const EXPparameters* parameters) {
  size_t i = *in;
  size_t o = *out;
  if (src[i] != 0xFF) return;
#if defined(EXPAND_SSSE3)
  // The shuffled match reads its offset back unchecked: only past the longest offset.
  if (o > parameters->offsetMask && srcLength - i >= EXPAND_LITERAL_READ &&
      (src[i + 9] & src[i + 18] & src[i + 27]) == 0xFF) {
    EXPposition at = {i, o};
    at = EXPliteralRounds(src, srcLength, dst, size, *parameters, at);
    i = at.in;
    o = at.out;
  }
#endif
  size_t literalGroups = (srcLength - i - EXPAND_GROUP_READ) / 9;
  const size_t outputGroups = (size - o - parameters->groupRoom) / 8;
  if (outputGroups < literalGroups) literalGroups = outputGroups;
#if defined(EXPAND_SSSE3)
  // A stretch that starts within the longest offset is copied here only up to there: the rounds
  // take the rest of it.
  if (o <= parameters->offsetMask) {
    const size_t groupsToRounds = (parameters->offsetMask - o) / 8 + 1;
    if (groupsToRounds < literalGroups) literalGroups = groupsToRounds;
  }
#endif
  while (literalGroups >= 4 && (src[i] & src[i + 9] & src[i + 18] & src[i + 27]) == 0xFF) {
    memcpy(dst + o, src + i + 1, 8);
    memcpy(dst + o + 8, src + i + 10, 8);
    memcpy(dst + o + 16, src + i + 19, 8);
    memcpy(dst + o + 24, src + i + 28, 8);
    i += 36;
    o += 32;
    literalGroups -= 4;
  }
  while (literalGroups != 0 && src[i] == 0xFF) {
    memcpy(dst + o, src + i + 1, 8);
    i += 9;
    o += 8;
    literalGroups--;
  }
  *in = i;
  *out = o;
}

// The SSSE3 path, in a file of its own compiled for SSSE3; EXPAND_SSSE3_BUILT is 0 where the build
// has none.
extern const int EXPAND_SSSE3_BUILT;
int EXPexpandSsse3(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size,
                   int set);

// The AVX-512 path likewise, for processors with AVX-512 BW and VBMI; EXPAND_AVX512_BUILT is 0
// where the build has none.
extern const int EXPAND_AVX512_BUILT;
int EXPexpandAvx512(const unsigned char* src, size_t srcLength, unsigned char* dst, uint32_t size,
                    int set);

// The bulk of the output is decoded by whole groups straight from the stream, with no test against
// size, while a group's longest output fits in the room left and its bytes surely lie in the
// stream. The rest is decoded with every item cut at size, the last few stream bytes copied to a
// zero-padded buffer so the same group decoder serves them; a stream that ran out shows as items
// that took more bytes than it had.
static EXP_INLINE int EXPexpand(const unsigned char* src, size_t srcLength, unsigned char* dst,
                                uint32_t size, int set) {
  if (set < 0 || set >= EGN_SET_COUNT) return 0;
  EXPparameters parameters;
  parameters.offsetBits = EGN_PARAMETER_SETS[set].offsetBits;
  parameters.offsetMask = (1u << parameters.offsetBits) - 1;
  parameters.minLength = static_cast<size_t>(EGN_PARAMETER_SETS[set].minLength);
  parameters.groupRoom = EXPAND_GROUP_ITEMS * EGNlongestMatch(set) + 2 * EXPAND_STORE;
  EXPrun run = {0, 0};
  size_t in = 0;
  size_t out = 0;
  while (size - out >= parameters.groupRoom && srcLength - in >= EXPAND_GROUP_READ) {
    EXPliteralStretch(src, srcLength, &in, dst, size, &out, &parameters);
    EXPgroup(src, &in, dst, &out, size, 0, &parameters, &run);
  }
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
    EXPgroup(stream, &in, dst, &out, size, 1, &parameters, &run);
  }
  return in <= streamLength;
}
