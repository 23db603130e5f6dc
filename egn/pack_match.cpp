// Match finding for the EGN encoder: hash chains searched for all the sets' windows at once.
#include "egn/pack_match.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "egn/egn_format.h"

// The hash table grows with the text up to 2^16 heads, so a small input does not pay for a large
// table.
enum { MATCH_HASH_MIN_BITS = 8, MATCH_HASH_MAX_BITS = 16 };
// Candidates examined per search: bounds the time on data where many positions share a hash, at
// the cost of an occasional shorter match.
enum { MATCH_CHAIN_LIMIT = 128 };
// Windows 0 to 5 are searched by 3-byte hashes, 6 and 7 by byte pairs.
enum { MATCH_PAIR_FIRST = 6, MATCH_PAIR_BITS = 6, MATCH_PAIR_WINDOW = (1 << MATCH_PAIR_BITS) - 1 };

static size_t EGNwindowSize(int window) {
  return (static_cast<size_t>(1) << (MATCH_LARGEST_BITS - window)) - 1;
}

int EGNmatchWindow(int set) { return MATCH_LARGEST_BITS - EGN_PARAMETER_SETS[set].offsetBits; }

// The smallest window holding offset (1 to 2^12 - 1).
static int EGNoffsetWindow(size_t offset) {
  int window = MATCH_WINDOW_COUNT - 1;
  while (offset > EGNwindowSize(window)) window--;
  return window;
}

static size_t EGNhash3(const EGNmatcher* matcher, const unsigned char* bytes) {
  uint32_t value =
      static_cast<uint32_t>(bytes[0]) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
  return static_cast<size_t>((value * 2654435761u) >> (32 - matcher->hashBits));
}

static size_t EGNpair(const unsigned char* bytes) {
  return static_cast<size_t>(bytes[0]) << 8 | bytes[1];
}

int EGNmatcherInit(EGNmatcher* matcher, const unsigned char* data, size_t length,
                   unsigned windows) {
  memset(matcher, 0, sizeof *matcher);
  matcher->wanted = windows;
  for (int set = 0; set < EGN_SET_COUNT; set++) {
    size_t* cap = &matcher->cap[EGNmatchWindow(set)];
    if (EGNlongestMatch(set) > *cap) *cap = EGNlongestMatch(set);
  }
  if (length > SIZE_MAX - MATCH_ZEROS) return 0;
  matcher->textLength = MATCH_ZEROS + length;
  matcher->text = static_cast<unsigned char*>(malloc(matcher->textLength));
  matcher->hashBits = MATCH_HASH_MIN_BITS;
  while (matcher->hashBits < MATCH_HASH_MAX_BITS &&
         (static_cast<size_t>(1) << matcher->hashBits) < length) {
    matcher->hashBits++;
  }
  matcher->head =
      static_cast<size_t*>(calloc(static_cast<size_t>(1) << matcher->hashBits, sizeof(size_t)));
  matcher->previous = static_cast<size_t*>(calloc(MATCH_ZEROS + 1, sizeof(size_t)));
  matcher->pairHead = static_cast<size_t*>(calloc(1 << 16, sizeof(size_t)));
  matcher->pairPrevious = static_cast<size_t*>(calloc(MATCH_PAIR_WINDOW + 1, sizeof(size_t)));
  if (!matcher->text || !matcher->head || !matcher->previous || !matcher->pairHead ||
      !matcher->pairPrevious) {
    EGNmatcherFree(matcher);
    return 0;
  }
  memset(matcher->text, 0, MATCH_ZEROS);
  if (length) memcpy(matcher->text + MATCH_ZEROS, data, length);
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

static void EGNmatcherInsertBelow(EGNmatcher* matcher, size_t position) {
  const unsigned char* text = matcher->text;
  const int hashed = (matcher->wanted & ((1u << MATCH_PAIR_FIRST) - 1)) != 0;
  const int paired = (matcher->wanted >> MATCH_PAIR_FIRST) != 0;
  size_t p = matcher->inserted;
  for (; p < position && p + 3 <= matcher->textLength; p++) {
    if (hashed) {
      size_t hash = EGNhash3(matcher, text + p);
      matcher->previous[p & MATCH_ZEROS] = matcher->head[hash];
      matcher->head[hash] = p + 1;
    }
    if (paired) {
      size_t pair = EGNpair(text + p);
      matcher->pairPrevious[p & MATCH_PAIR_WINDOW] = matcher->pairHead[pair];
      matcher->pairHead[pair] = p + 1;
    }
  }
  // The last pair of the text has no third byte to hash.
  if (p < position && paired && p + 2 <= matcher->textLength) {
    size_t pair = EGNpair(text + p);
    matcher->pairPrevious[p & MATCH_PAIR_WINDOW] = matcher->pairHead[pair];
    matcher->pairHead[pair] = p + 1;
    p++;
  }
  if (position > matcher->inserted) matcher->inserted = position;
}

// The number of equal bytes at a and b, at most limit.
static size_t EGNmatchLength(const unsigned char* a, const unsigned char* b, size_t limit) {
  size_t length = 0;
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

// The limit of a match in window w at a position with left bytes after it.
static size_t EGNwindowLimit(const EGNmatcher* matcher, int window, size_t left) {
  return matcher->cap[window] < left ? matcher->cap[window] : left;
}

// Tries the earlier position start for the windows from top (the smallest holding its offset)
// down to first. A window's best is never shorter than a smaller window's, cut at its cap, so a
// candidate that does not beat the best of top beats none of the larger windows either.
static void EGNmatcherTry(EGNmatcher* matcher, size_t position, size_t start, int top, int first,
                          size_t left) {
  EGNmatch* found = matcher->found;
  const unsigned char* text = matcher->text;
  const size_t best = found[top].length;
  const size_t limit = EGNwindowLimit(matcher, top, left);
  if (best >= limit || text[start + best] != text[position + best]) return;
  const size_t length = EGNmatchLength(text + start, text + position, limit);
  for (int w = top; w >= first; w--) {
    size_t cut = length < matcher->cap[w] ? length : matcher->cap[w];
    if (cut <= found[w].length) break;
    found[w].length = cut;
    found[w].offset = position - start;
  }
}

// 1 when every wanted window from first to last has the longest match it can take.
static int EGNmatcherFull(const EGNmatcher* matcher, int first, int last, size_t left) {
  for (int w = first; w <= last; w++) {
    if ((matcher->wanted >> w & 1) && matcher->found[w].length < EGNwindowLimit(matcher, w, left))
      return 0;
  }
  return 1;
}

// The smallest and the largest wanted window index of first to last; -1 for none.
static int EGNmatcherFirstWanted(const EGNmatcher* matcher, int first, int last) {
  for (int w = first; w <= last; w++)
    if (matcher->wanted >> w & 1) return w;
  return -1;
}

static int EGNmatcherLastWanted(const EGNmatcher* matcher, int first, int last) {
  for (int w = last; w >= first; w--)
    if (matcher->wanted >> w & 1) return w;
  return -1;
}

const EGNmatch* EGNmatcherFind(EGNmatcher* matcher, size_t position) {
  EGNmatch* found = matcher->found;
  const unsigned char* text = matcher->text;
  const size_t here = MATCH_ZEROS + position;
  const size_t left = matcher->textLength - here;
  EGNmatcherInsertBelow(matcher, here);
  // The match of the previous position goes on here with the same offset, one byte shorter, and
  // perhaps further.
  const int follows = matcher->searched == here;
  for (int w = 0; w < MATCH_WINDOW_COUNT; w++) {
    if (!follows || found[w].length < 2) {
      found[w].length = 0;
      found[w].offset = 0;
      continue;
    }
    found[w].length--;
    if (matcher->wanted >> w & 1) {
      const size_t limit = EGNwindowLimit(matcher, w, left);
      const unsigned char* from = text + here - found[w].offset;
      found[w].length += EGNmatchLength(from + found[w].length, text + here + found[w].length,
                                        limit - found[w].length);
    }
  }
  matcher->searched = here + 1;

  const int lastPair = EGNmatcherLastWanted(matcher, MATCH_PAIR_FIRST, MATCH_WINDOW_COUNT - 1);
  if (lastPair >= 0 && left >= 2 &&
      !EGNmatcherFull(matcher, MATCH_PAIR_FIRST, MATCH_WINDOW_COUNT - 1, left)) {
    const size_t reach =
        EGNwindowSize(EGNmatcherFirstWanted(matcher, MATCH_PAIR_FIRST, MATCH_WINDOW_COUNT - 1));
    for (size_t candidate = matcher->pairHead[EGNpair(text + here)]; candidate != 0;) {
      const size_t start = candidate - 1;
      if (here - start > reach) break;
      int top = EGNoffsetWindow(here - start);
      EGNmatcherTry(matcher, here, start, top < lastPair ? top : lastPair, MATCH_PAIR_FIRST, left);
      candidate = matcher->pairPrevious[start & MATCH_PAIR_WINDOW];
    }
  }
  // A match of a small window is a match of every larger one.
  for (int w = MATCH_WINDOW_COUNT - 2; w >= 0; w--) {
    size_t cut = found[w + 1].length < matcher->cap[w] ? found[w + 1].length : matcher->cap[w];
    if (cut > found[w].length) {
      found[w].length = cut;
      found[w].offset = found[w + 1].offset;
    }
  }

  const int lastHashed = EGNmatcherLastWanted(matcher, 0, MATCH_PAIR_FIRST - 1);
  if (lastHashed >= 0 && left >= 3 && !EGNmatcherFull(matcher, 0, MATCH_PAIR_FIRST - 1, left)) {
    const size_t reach = EGNwindowSize(EGNmatcherFirstWanted(matcher, 0, MATCH_PAIR_FIRST - 1));
    size_t candidate = matcher->head[EGNhash3(matcher, text + here)];
    // The chains are ordered newest first; an entry of previous is overwritten only by a position
    // a whole largest window later, so every link read within the window is current.
    for (int steps = 0; candidate != 0 && steps < MATCH_CHAIN_LIMIT; steps++) {
      const size_t start = candidate - 1;
      if (here - start > reach) break;
      int top = EGNoffsetWindow(here - start);
      EGNmatcherTry(matcher, here, start, top < lastHashed ? top : lastHashed, 0, left);
      candidate = matcher->previous[start & MATCH_ZEROS];
    }
  }
  return found;
}
