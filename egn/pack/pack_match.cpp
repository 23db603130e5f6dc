// Match finding for the EGN encoder: hash chains searched for all the sets' windows at once.
#include "egn/pack/pack_match.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "egn/codec/egn_format.h"

// The hash table grows with the text up to 2^16 heads, so a small input does not pay for a large
// table.
enum { MATCH_HASH_MIN_BITS = 8, MATCH_HASH_MAX_BITS = 16 };
// Candidates examined per search: bounds the time on data where many positions share a hash, at
// the cost of an occasional shorter match.
enum { MATCH_CHAIN_LIMIT = 128 };
// A match long enough to end a search.
static const size_t MATCH_NICE = 64;
// Windows 0 to 5 are searched by 3-byte hashes, 6 and 7 by byte pairs.
enum { MATCH_PAIR_FIRST = 6, MATCH_PAIR_BITS = 6, MATCH_PAIR_WINDOW = (1 << MATCH_PAIR_BITS) - 1 };
// The longest pattern whose repeats the search passes over at once: three bytes, a pixel of 24
// bits.
static const size_t MATCH_PERIOD_MAX = 3;

// The pass over a stretch is taken at most steps of a walk where the bytes repeat a pattern, its
// results through pointers: inlined into the walks, they stay in registers.
#if defined(__GNUC__)
#define MATCH_INLINE inline __attribute__((always_inline))
#else
#define MATCH_INLINE inline
#endif

static size_t EGNwindowSize(int window) {
  return (static_cast<size_t>(1) << (MATCH_LARGEST_BITS - window)) - 1;
}

// The length of a match that ends a search in window w, away from the end of the data.
static size_t EGNniceLength(const EGNmatcher* matcher, int window) {
  return matcher->cap[window] < MATCH_NICE ? matcher->cap[window] : MATCH_NICE;
}

int EGNmatchWindow(int set) { return MATCH_LARGEST_BITS - EGN_PARAMETER_SETS[set].offsetBits; }

// The smallest window holding offset (1 to 2^12 - 1): 11 less the offset's highest bit, at most
// the last window.
static inline int EGNoffsetWindow(size_t offset) {
#if defined(__GNUC__)
  const int window = MATCH_LARGEST_BITS - 1 - (31 - __builtin_clz(static_cast<unsigned>(offset)));
  return window < MATCH_WINDOW_COUNT - 1 ? window : MATCH_WINDOW_COUNT - 1;
#else
  int window = MATCH_WINDOW_COUNT - 1;
  while (offset > EGNwindowSize(window)) window--;
  return window;
#endif
}

// The text has a spare byte after its end, so that the three bytes of any position are read as one
// word.
static size_t EGNhash3(const EGNmatcher* matcher, const unsigned char* bytes) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint32_t word;
  memcpy(&word, bytes, 4);
  const uint32_t value = __builtin_bswap32(word) >> 8;
#else
  const uint32_t value =
      static_cast<uint32_t>(bytes[0]) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
#endif
  return static_cast<size_t>((value * 2654435761u) >> (32 - matcher->hashBits));
}

static size_t EGNpair(const unsigned char* bytes) {
  return static_cast<size_t>(bytes[0]) << 8 | bytes[1];
}

int EGNmatcherInit(EGNmatcher* matcher, const unsigned char* data, size_t length,
                   unsigned windows) {
  memset(matcher, 0, sizeof *matcher);
  matcher->wanted = windows;
  matcher->first = matcher->hashFirst = matcher->pairFirst = -1;
  matcher->last = matcher->hashLast = matcher->pairLast = -1;
  for (int w = 0; w < MATCH_WINDOW_COUNT; w++) {
    if (!(windows >> w & 1)) continue;
    if (matcher->first < 0) matcher->first = w;
    matcher->last = w;
    int* groupFirst = w < MATCH_PAIR_FIRST ? &matcher->hashFirst : &matcher->pairFirst;
    if (*groupFirst < 0) *groupFirst = w;
    *(w < MATCH_PAIR_FIRST ? &matcher->hashLast : &matcher->pairLast) = w;
  }
  for (int set = 0; set < EGN_SET_COUNT; set++) {
    size_t* cap = &matcher->cap[EGNmatchWindow(set)];
    if (EGNlongestMatch(set) > *cap) *cap = EGNlongestMatch(set);
  }
  for (int w = matcher->first; w >= 0 && w <= matcher->last; w++) {
    size_t* chainCap = w < MATCH_PAIR_FIRST ? &matcher->hashCap : &matcher->pairCap;
    if ((windows >> w & 1) && matcher->cap[w] > *chainCap) *chainCap = matcher->cap[w];
  }
  // A run goes on from a match at the cap, or one longer than the longest a search wants; near
  // the end of the data a shorter one may too, but the search there merely follows it as well.
  matcher->runLeast = matcher->last >= 0 ? EGNniceLength(matcher, matcher->last) : 0;
  if (length > SIZE_MAX - MATCH_ZEROS - 1) return 0;
  matcher->textLength = MATCH_ZEROS + length;
  matcher->text = static_cast<unsigned char*>(malloc(matcher->textLength + 1));
  matcher->hashBits = MATCH_HASH_MIN_BITS;
  while (matcher->hashBits < MATCH_HASH_MAX_BITS &&
         (static_cast<size_t>(1) << matcher->hashBits) < length) {
    matcher->hashBits++;
  }
  matcher->head =
      static_cast<uint32_t*>(calloc(static_cast<size_t>(1) << matcher->hashBits, sizeof(uint32_t)));
  matcher->previous = static_cast<uint32_t*>(calloc(MATCH_ZEROS + 1, sizeof(uint32_t)));
  matcher->pairHead = static_cast<uint32_t*>(calloc(1 << 16, sizeof(uint32_t)));
  matcher->pairPrevious = static_cast<uint32_t*>(calloc(MATCH_PAIR_WINDOW + 1, sizeof(uint32_t)));
  if (!matcher->text || !matcher->head || !matcher->previous || !matcher->pairHead ||
      !matcher->pairPrevious) {
    EGNmatcherFree(matcher);
    return 0;
  }
  memset(matcher->text, 0, MATCH_ZEROS);
  if (length) memcpy(matcher->text + MATCH_ZEROS, data, length);
  matcher->text[matcher->textLength] = 0;
  return 1;
}

void EGNmatcherFree(EGNmatcher* matcher) {
  free(matcher->text);
  free(matcher->head);
  free(matcher->previous);
  free(matcher->pairHead);
  free(matcher->pairPrevious);
  memset(matcher, 0, sizeof *matcher);
}

// Puts position p, whose hash or pair is given, at the head of its chain.
static inline void EGNchainHash(EGNmatcher* matcher, size_t p, size_t hash) {
  matcher->previous[p & MATCH_ZEROS] = matcher->head[hash];
  matcher->head[hash] = static_cast<uint32_t>(p + 1);
}
static inline void EGNchainPair(EGNmatcher* matcher, size_t p, size_t pair) {
  matcher->pairPrevious[p & MATCH_PAIR_WINDOW] = matcher->pairHead[pair];
  matcher->pairHead[pair] = static_cast<uint32_t>(p + 1);
}

static inline void EGNmatcherInsertBelow(EGNmatcher* matcher, size_t position) {
  const unsigned char* text = matcher->text;
  // Positions further back than a chain's largest window are never a match: a search that skips
  // ahead inserts only that window before it. Links to the positions left out lead out of the
  // window.
  const size_t from = matcher->inserted;
  if (matcher->hashFirst >= 0) {
    const size_t reach = EGNwindowSize(matcher->hashFirst);
    for (size_t p = position - from > reach ? position - reach : from;
         p < position && p + 3 <= matcher->textLength; p++) {
      EGNchainHash(matcher, p, EGNhash3(matcher, text + p));
    }
  }
  if (matcher->pairFirst >= 0) {
    const size_t reach = EGNwindowSize(matcher->pairFirst);
    for (size_t p = position - from > reach ? position - reach : from;
         p < position && p + 2 <= matcher->textLength; p++) {
      EGNchainPair(matcher, p, EGNpair(text + p));
    }
  }
  if (position > from) matcher->inserted = position;
}

// The number of equal bytes at a and b, at most limit.
static size_t EGNmatchLength(const unsigned char* a, const unsigned char* b, size_t limit) {
  size_t length = 0;
#if defined(__SSE2__)
  // Runs and repeated rows match over hundreds of bytes: 16 at a time.
  while (length + 16 <= limit) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + length));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + length));
    const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    if (same != 0xFFFFu) return length + static_cast<size_t>(__builtin_ctz(~same));
    length += 16;
  }
#endif
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  while (length + 8 <= limit) {
    uint64_t x;
    uint64_t y;
    memcpy(&x, a + length, 8);
    memcpy(&y, b + length, 8);
    if (x != y) return length + static_cast<size_t>(__builtin_ctzll(x ^ y) >> 3);
    length += 8;
  }
#endif
  while (length < limit && a[length] == b[length]) length++;
  return length;
}

// The number of equal bytes just before a and b, at most limit, reading back from a - 1 and b - 1.
static size_t EGNmatchLengthBefore(const unsigned char* a, const unsigned char* b, size_t limit) {
  size_t length = 0;
#if defined(__SSE2__)
  while (length + 16 <= limit) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a - length - 16));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b - length - 16));
    const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    // Bit 15 is the byte just before a - length.
    if (same != 0xFFFFu) return length + static_cast<size_t>(__builtin_clz(~same << 16));
    length += 16;
  }
#endif
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  while (length + 8 <= limit) {
    uint64_t x;
    uint64_t y;
    memcpy(&x, a - length - 8, 8);
    memcpy(&y, b - length - 8, 8);
    if (x != y) return length + static_cast<size_t>(__builtin_clzll(x ^ y) >> 3);
    length += 8;
  }
#endif
  while (length < limit &&
         a[-1 - static_cast<ptrdiff_t>(length)] == b[-1 - static_cast<ptrdiff_t>(length)])
    length++;
  return length;
}

// The limit of a match in window w at a position with left bytes after it.
static size_t EGNwindowLimit(const EGNmatcher* matcher, int window, size_t left) {
  return matcher->cap[window] < left ? matcher->cap[window] : left;
}

// Tries the earlier position start for the windows from top (the smallest holding its offset)
// down to first; returns 1 when it is longer than the best of top. A window's best is never
// shorter than a smaller window's, cut at its cap, so a candidate that does not beat the best of
// top beats none of the larger windows either.
static inline int EGNmatcherTry(EGNmatcher* matcher, size_t position, size_t start, int top,
                                int first, size_t left) {
  EGNmatch* found = matcher->found;
  const unsigned char* text = matcher->text;
  const size_t best = found[top].length;
  const size_t limit = EGNwindowLimit(matcher, top, left);
  if (best >= limit || text[start + best] != text[position + best]) return 0;
  const size_t length = EGNmatchLength(text + start, text + position, limit);
  if (length <= best) return 0;
  for (int w = top; w >= first; w--) {
    size_t cut = length < matcher->cap[w] ? length : matcher->cap[w];
    if (cut <= found[w].length) break;
    found[w].length = cut;
    found[w].offset = position - start;
  }
  return 1;
}

// 1 when every wanted window from first to last has a match long enough to end the search: the
// longest it can take, or MATCH_NICE bytes. Past that a longer match elsewhere saves little, and
// the match found goes on growing at the next positions.
static int EGNmatcherFull(const EGNmatcher* matcher, int first, int last, size_t left) {
  for (int w = first; w <= last; w++) {
    size_t enough = EGNniceLength(matcher, w);
    if (enough > left) enough = left;
    if ((matcher->wanted >> w & 1) && matcher->found[w].length < enough) return 0;
  }
  return 1;
}

// The distance back to a chain entry, (position + 1) modulo 2^32: the entries are 32 bits wide
// whatever the length of the text. An entry that has wrapped around names some other position,
// whose bytes are compared like any other's.
static inline size_t EGNchainDistance(size_t here, uint32_t entry) {
  return static_cast<uint32_t>(static_cast<uint32_t>(here + 1) - entry);
}

// Where a pattern of one to three bytes repeats (a byte, or the bytes of a pixel), every position
// of a stretch of it at the same phase is in the same chain. Of one earlier stretch only the start
// whose bytes to the stretch's end are as many as here can give a longer match than the stretch
// here does at offset period; the others give that match or less. So each stretch is tried once,
// there or at offset period, and the walk goes on before its first position of this phase.
struct EGNrepeat {
  size_t period;  // 0: the bytes here repeat no pattern
  size_t run;     // the bytes from here on that repeat it, counted up to the chains' longest match
};

// The repeat at here, whose chain's newest entry is newest (a distance, 0 for none): the newest
// position with the same bytes is the shortest period before, unless a position of another hash
// lies between (then the walk merely tries every position).
static inline EGNrepeat EGNrepeatAt(const unsigned char* at, size_t newest, size_t cap,
                                    size_t left) {
  EGNrepeat repeat = {0, 0};
  if (newest != 0 && newest <= MATCH_PERIOD_MAX && left >= 3 &&
      at[-static_cast<ptrdiff_t>(newest)] == at[0] &&
      at[1 - static_cast<ptrdiff_t>(newest)] == at[1] &&
      at[2 - static_cast<ptrdiff_t>(newest)] == at[2]) {
    // A run as long as the chains' longest match at offset period ends the search before any
    // earlier stretch is reached.
    repeat.period = newest;
    repeat.run = EGNmatchLength(at - newest, at, cap < left ? cap : left);
  }
  return repeat;
}

// The bytes before start, at most limit, that each equal the byte period after them, where those
// from start up to top do: counted on from what stretch holds, which then holds these as well.
static size_t EGNstretchBack(const unsigned char* text, EGNstretch* stretch, size_t start,
                             size_t top, size_t period, size_t limit) {
  size_t known = 0;
  if (stretch->period == period && stretch->first <= start && start <= stretch->top) {
    known = start - stretch->first;
    if (top > stretch->top) stretch->top = top;
    if (known >= limit) return limit;
    if (stretch->whole) return known;
  } else {
    stretch->period = period;
    stretch->top = top;
  }
  const unsigned char* from = text + start - known;
  const size_t more = EGNmatchLengthBefore(from, from + period, limit - known);
  stretch->first = start - known - more;
  stretch->whole = more < limit - known;
  return known + more;
}

// Passes over the stretch of the repeat that the chain entry *start begins (its newest position of
// this phase), if it is one: *next becomes the stretch's first position of this phase, whose link
// leads on, and *steps grows by the positions passed. Returns 0 when no start of the stretch can
// beat the repeat here, 1 with *start the one to try. stepsLeft bounds how far back the stretch
// is counted: one that goes on beyond ends the walk either way.
static MATCH_INLINE int EGNpassStretch(EGNmatcher* matcher, size_t here, const EGNrepeat* repeat,
                                       size_t reach, size_t stepsLeft, size_t* start, size_t* next,
                                       size_t* steps) {
  const unsigned char* text = matcher->text;
  const size_t period = repeat->period;
  const unsigned char* at = text + here;
  const unsigned char* from = text + *start;
  *next = *start;
  // A start whose stretch does not go on before it is merely tried: passing over it saves
  // nothing.
  if (period == 0 || *start < period || from[0] != at[0] || from[1] != at[1] || from[2] != at[2] ||
      from[-static_cast<ptrdiff_t>(period)] != at[0] ||
      from[1 - static_cast<ptrdiff_t>(period)] != at[1] ||
      from[2 - static_cast<ptrdiff_t>(period)] != at[2])
    return 1;
  const size_t end =
      *start + period >= here
          ? here
          : *start + period + EGNmatchLength(from, from + period, here - *start - period);
  const size_t distance = here - *start;
  const size_t counted = stepsLeft * period + period - 1;
  const size_t needed = counted > repeat->run + period ? counted : repeat->run + period;
  // Back from the stretch here, which the walk at the last position counted too, or back from an
  // earlier one.
  const size_t limit = reach - distance < needed ? reach - distance : needed;
  const size_t back =
      end == here
          ? EGNstretchBack(text, &matcher->stretch, *start,
                           distance == period ? *start + repeat->run : *start, period, limit)
          : EGNmatchLengthBefore(from, from + period, limit);
  const size_t first = *start - back;
  *next = *start - back / period * period;
  *steps += back / period;
  if (end == here) return 1;
  // An earlier stretch: tried where its bytes to its end are as many as here, if it has them at
  // this phase.
  if (end < first + repeat->run ||
      (end - repeat->run - first) % period != (*start - first) % period)
    return 0;
  *start = end - repeat->run;
  return 1;
}

// The walk of a chain for the one window wanted, where the bytes here repeat no pattern: every
// entry within the window is tried, and only that window's match is kept.
static inline void EGNwalkOne(EGNmatcher* matcher, size_t here, uint32_t entry,
                              const uint32_t* links, size_t linkMask, int window, size_t left) {
  const unsigned char* at = matcher->text + here;
  const size_t reach = EGNwindowSize(window);
  const size_t limit = EGNwindowLimit(matcher, window, left);
  const size_t enough = limit < MATCH_NICE ? limit : MATCH_NICE;
  size_t best = matcher->found[window].length;
  size_t offset = matcher->found[window].offset;
  for (size_t steps = 0; entry != 0 && steps < MATCH_CHAIN_LIMIT; steps++) {
    const size_t distance = EGNchainDistance(here, entry);
    if (distance > reach) break;
    const unsigned char* from = at - distance;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Most candidates differ within their first 8 bytes: their length is taken without a branch
    // on the data.
    if (limit >= 8) {
      uint64_t x;
      uint64_t y;
      memcpy(&x, from, 8);
      memcpy(&y, at, 8);
      if (x != y) {
        const size_t length = static_cast<size_t>(__builtin_ctzll(x ^ y) >> 3);
        const int longer = length > best;
        best = longer ? length : best;
        offset = longer ? distance : offset;
        entry = links[(here - distance) & linkMask];
        continue;
      }
    }
#endif
    if (from[best] == at[best]) {
      const size_t length = EGNmatchLength(from, at, limit);
      if (length > best) {
        best = length;
        offset = distance;
        if (best >= enough) break;
      }
    }
    entry = links[(here - distance) & linkMask];
  }
  matcher->found[window].length = best;
  matcher->found[window].offset = offset;
}

// The walk of the byte-pair chain from entry, the head of here's chain, for the pair windows still
// short of enough, where the bytes here repeat a pattern or both windows are wanted.
static MATCH_INLINE void EGNwalkPairs(EGNmatcher* matcher, size_t here, size_t left, uint32_t entry,
                                      const EGNrepeat* repeat) {
  const int pairLast = matcher->pairLast;
  const size_t reach = EGNwindowSize(matcher->pairFirst);
  // No count of steps here: the window holds no more than 63 positions.
  size_t passed = 0;
  while (entry != 0) {
    const size_t distance = EGNchainDistance(here, entry);
    if (distance > reach) break;
    size_t start = here - distance;
    size_t next = start;
    if (repeat->period == 0 ||
        EGNpassStretch(matcher, here, repeat, reach, reach, &start, &next, &passed)) {
      const int top = EGNoffsetWindow(here - start);
      if (EGNmatcherTry(matcher, here, start, top < pairLast ? top : pairLast, MATCH_PAIR_FIRST,
                        left) &&
          EGNmatcherFull(matcher, MATCH_PAIR_FIRST, pairLast, left))
        break;
    }
    entry = matcher->pairPrevious[next & MATCH_PAIR_WINDOW];
  }
}

// Where the bytes here repeat no pattern, the walk of several windows is one without the passes
// over stretches.
static const EGNrepeat MATCH_NO_REPEAT = {0, 0};

// The search of the byte-pair chain at here.
static void EGNsearchPairs(EGNmatcher* matcher, size_t here, size_t left) {
  const unsigned char* text = matcher->text;
  const uint32_t entry = matcher->pairHead[EGNpair(text + here)];
  const EGNrepeat repeat = EGNrepeatAt(text + here, entry != 0 ? EGNchainDistance(here, entry) : 0,
                                       matcher->pairCap, left);
  if (repeat.period != 0)
    EGNwalkPairs(matcher, here, left, entry, &repeat);
  else if (matcher->pairFirst == matcher->pairLast)
    EGNwalkOne(matcher, here, entry, matcher->pairPrevious, MATCH_PAIR_WINDOW, matcher->pairLast,
               left);
  else
    EGNwalkPairs(matcher, here, left, entry, &MATCH_NO_REPEAT);
}

// The walk of the 3-byte hash chain from entry, the head of here's chain, for the hash windows
// still short of enough, where the bytes here repeat a pattern or several windows are wanted.
static MATCH_INLINE void EGNwalkHashes(EGNmatcher* matcher, size_t here, size_t left,
                                       uint32_t entry, const EGNrepeat* repeat) {
  const int hashLast = matcher->hashLast;
  const size_t reach = EGNwindowSize(matcher->hashFirst);
  // The chains are ordered newest first; an entry of previous is overwritten only by a position
  // a whole largest window later, so every link read within the window is current.
  for (size_t steps = 0; entry != 0 && steps < MATCH_CHAIN_LIMIT; steps++) {
    const size_t distance = EGNchainDistance(here, entry);
    if (distance > reach) break;
    size_t start = here - distance;
    size_t next = start;
    if (repeat->period != 0 &&
        !EGNpassStretch(matcher, here, repeat, reach, MATCH_CHAIN_LIMIT - 1 - steps, &start, &next,
                        &steps)) {
      entry = matcher->previous[next & MATCH_ZEROS];
      continue;
    }
    const int top = EGNoffsetWindow(here - start);
    if (EGNmatcherTry(matcher, here, start, top < hashLast ? top : hashLast, 0, left) &&
        EGNmatcherFull(matcher, 0, hashLast, left))
      break;
    entry = matcher->previous[next & MATCH_ZEROS];
  }
}

// The search of the 3-byte hash chain at here, whose head is entry.
static inline void EGNsearchHashes(EGNmatcher* matcher, size_t here, size_t left, uint32_t entry) {
  const EGNrepeat repeat = EGNrepeatAt(
      matcher->text + here, entry != 0 ? EGNchainDistance(here, entry) : 0, matcher->hashCap, left);
  if (repeat.period != 0)
    EGNwalkHashes(matcher, here, left, entry, &repeat);
  else if (matcher->hashFirst == matcher->hashLast)
    EGNwalkOne(matcher, here, entry, matcher->previous, MATCH_ZEROS, matcher->hashLast, left);
  else
    EGNwalkHashes(matcher, here, left, entry, &MATCH_NO_REPEAT);
}

// The match of window w at the previous position goes on here with the same offset, one byte
// shorter, and perhaps further; without one, none.
static inline void EGNfollow(EGNmatcher* matcher, int w, int follows, size_t here, size_t left) {
  EGNmatch* match = &matcher->found[w];
  if (!follows || match->length < 2) {
    match->length = 0;
    match->offset = 0;
    return;
  }
  match->length--;
  if (matcher->wanted >> w & 1) {
    const size_t limit = EGNwindowLimit(matcher, w, left);
    const unsigned char* at = matcher->text + here;
    const unsigned char* from = at - match->offset;
    // Most matches end where the bytes differ, which the first byte past this one shows.
    if (match->length < limit && from[match->length] == at[match->length])
      match->length +=
          EGNmatchLength(from + match->length, at + match->length, limit - match->length);
  }
}

// The search where one window is wanted (a chosen set's parse): the sections of the full search
// that concern that window, and none of its loops over windows. A hash window's position goes into
// its chain once searched, with the hash and the head already at hand; the hash of the next
// position, taken for the prefetch of its chain's head, serves its search.
static inline void EGNfindInWindow(EGNmatcher* matcher, size_t here, size_t left) {
  const int window = matcher->last;
  const int follows = matcher->searched == here;
  matcher->searched = here + 1;
  // Every position before here is in, but after a run that needed no search.
  if (matcher->inserted != here) EGNmatcherInsertBelow(matcher, here);
  EGNfollow(matcher, window, follows, here, left);
  size_t enough = EGNniceLength(matcher, window);
  if (enough > left) enough = left;
  const int wanted = matcher->found[window].length < enough;
  if (window >= MATCH_PAIR_FIRST) {
    if (left < 2) return;
    if (wanted) EGNsearchPairs(matcher, here, left);
    EGNchainPair(matcher, here, EGNpair(matcher->text + here));
    matcher->inserted = here + 1;
    return;
  }
  if (left < 3) return;
  const unsigned char* text = matcher->text;
  const size_t hash =
      matcher->aheadAt == here ? matcher->aheadHash : EGNhash3(matcher, text + here);
  if (left >= 4) {
    matcher->aheadHash = EGNhash3(matcher, text + here + 1);
    matcher->aheadAt = here + 1;
#if defined(__GNUC__)
    __builtin_prefetch(&matcher->head[matcher->aheadHash]);
#endif
  }
  const uint32_t entry = matcher->head[hash];
  // At most positions of a photograph the newest of the chain lies beyond the window already.
  if (wanted && entry != 0 && EGNchainDistance(here, entry) <= EGNwindowSize(window))
    EGNsearchHashes(matcher, here, left, entry);
  EGNchainHash(matcher, here, hash);
  matcher->inserted = here + 1;
}

const EGNmatch* EGNmatcherFind(EGNmatcher* matcher, size_t position) {
  EGNmatch* found = matcher->found;
  const unsigned char* text = matcher->text;
  const size_t here = MATCH_ZEROS + position;
  const size_t left = matcher->textLength - here;
  if (matcher->first == matcher->last) {
    EGNfindInWindow(matcher, here, left);
    return found;
  }
  EGNmatcherInsertBelow(matcher, here);
#if defined(__GNUC__)
  // The head of the next position's chain, which a cache miss would otherwise wait for.
  if (matcher->hashFirst >= 0 && left >= 4)
    __builtin_prefetch(&matcher->head[EGNhash3(matcher, text + here + 1)]);
#endif
  const int follows = matcher->searched == here;
  matcher->searched = here + 1;
  for (int w = matcher->first; w <= matcher->last; w++) EGNfollow(matcher, w, follows, here, left);
  const int pairLast = matcher->pairLast;
  if (pairLast >= 0 && left >= 2 && !EGNmatcherFull(matcher, MATCH_PAIR_FIRST, pairLast, left))
    EGNsearchPairs(matcher, here, left);
  // A match of a small window is a match of every larger one.
  for (int w = matcher->last - 1; w >= matcher->first; w--) {
    size_t cut = found[w + 1].length < matcher->cap[w] ? found[w + 1].length : matcher->cap[w];
    if (cut > found[w].length) {
      found[w].length = cut;
      found[w].offset = found[w + 1].offset;
    }
  }
  const int hashLast = matcher->hashLast;
  if (hashLast >= 0 && left >= 3 && !EGNmatcherFull(matcher, 0, hashLast, left)) {
    const uint32_t entry = matcher->head[EGNhash3(matcher, text + here)];
    if (entry != 0 && EGNchainDistance(here, entry) <= EGNwindowSize(matcher->hashFirst))
      EGNsearchHashes(matcher, here, left, entry);
  }
  return found;
}

EGNfollowRun EGNmatcherFollowRun(EGNmatcher* matcher, size_t position) {
  EGNfollowRun run = {0, 0, 0};
  const int window = matcher->last;
  EGNmatch* match = &matcher->found[window];
  const size_t here = MATCH_ZEROS + position;
  if (matcher->first != window || matcher->searched != here || match->length < 2) return run;
  // A match cut neither at the cap nor at the end of the data ends where the bytes stop
  // repeating: the one followed here is one byte shorter.
  const size_t cap = matcher->cap[window];
  const size_t nice = EGNniceLength(matcher, window);
  const size_t left = matcher->textLength - here;
  if (match->length < cap && match->length - 1 < (nice < left ? nice : left)) return run;
  // The bytes repeat at the match's offset from the last position searched up to repeated.
  const unsigned char* text = matcher->text;
  const size_t last = here - 1;
  const size_t repeated =
      last + match->length +
      EGNmatchLength(text + last - match->offset + match->length, text + last + match->length,
                     matcher->textLength - last - match->length);
  // A position needs no search while the match followed there, repeated - p long cut at the cap,
  // is as long as a search would want: nice bytes, or all that is left. Where the repeat reaches
  // the end of the data that holds up to the end; elsewhere up to nice bytes before its end.
  const size_t at = repeated == matcher->textLength ? repeated
                    : repeated + 1 - nice > here    ? repeated + 1 - nice
                                                    : here;
  run.count = at - here;
  run.end = repeated - MATCH_ZEROS;
  run.offset = match->offset;
  if (run.count != 0) {
    match->length = repeated - (at - 1) < cap ? repeated - (at - 1) : cap;
    matcher->searched = at;
  }
  return run;
}
