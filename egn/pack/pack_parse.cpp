// The optimal and the greedy parse of the EGN encoder, and the stream written from either.
#include "egn/pack/pack_parse.h"

#include <stdlib.h>
#include <string.h>

#include "egn/codec/egn_format.h"

enum { LITERAL_BITS = 9, MATCH_BITS = 17 };
// More than the starts a window can hold: the longest match of any set.
enum { PATH_QUEUE_SIZE = 4096, PATH_QUEUE_MASK = PATH_QUEUE_SIZE - 1, PATH_PENDING_MASK = 3 };

int EGNpathInit(EGNpath* path, int set, uint32_t* trace) {
  memset(path, 0, sizeof *path);
  path->window = EGNmatchWindow(set);
  path->minLength = static_cast<size_t>(EGN_PARAMETER_SETS[set].minLength);
  path->maxLength = EGNlongestMatch(set);
  path->trace = trace;
  path->queue = static_cast<EGNpathEntry*>(malloc(PATH_QUEUE_SIZE * sizeof(EGNpathEntry)));
  return path->queue != nullptr;
}

void EGNpathFree(EGNpath* path) {
  free(path->queue);
  path->queue = nullptr;
}

uint64_t EGNpathRestart(EGNpath* path) {
  const uint64_t cost = path->cost;
  path->front = path->back = 0;
  memset(path->pending, 0, sizeof path->pending);
  path->cost = 0;
  return cost;
}

// A step of the path is small and taken at every position, by each of the ten paths of the set
// choice and by the parse, in and out of runs: it is inlined into each of those loops.
#if defined(__GNUC__)
#define PATH_INLINE inline __attribute__((always_inline))
#else
#define PATH_INLINE inline
#endif

static PATH_INLINE void EGNpathAdvance(EGNpath* path, size_t position, EGNmatch match) {
  const size_t length = match.length < path->maxLength ? match.length : path->maxLength;
  EGNpathEntry* entry = &path->pending[position & PATH_PENDING_MASK];
  entry->start = position;
  entry->reach = length >= path->minLength ? position + length : 0;
  entry->cost = path->cost;
  entry->offset = match.offset;

  const size_t reached = position + 1;
  EGNpathEntry* queue = path->queue;
  if (reached >= path->minLength) {
    // A start enters the window once its shortest match reaches here. One that costs more than it
    // and leaves the window no later is never the cheapest again.
    const EGNpathEntry* ready = &path->pending[(reached - path->minLength) & PATH_PENDING_MASK];
    if (ready->reach != 0) {
      while (path->back != path->front &&
             queue[(path->back - 1) & PATH_QUEUE_MASK].cost > ready->cost) {
        path->back--;
      }
      queue[path->back++ & PATH_QUEUE_MASK] = *ready;
    }
  }
  while (path->front != path->back && queue[path->front & PATH_QUEUE_MASK].reach < reached)
    path->front++;
  uint64_t cost = path->cost + LITERAL_BITS;
  uint32_t item = 0;
  if (path->front != path->back) {
    // On equal cost the match wins, and the earliest start: fewer, longer items expand faster.
    const EGNpathEntry* cheapest = &queue[path->front & PATH_QUEUE_MASK];
    if (cheapest->cost + MATCH_BITS <= cost) {
      cost = cheapest->cost + MATCH_BITS;
      item = static_cast<uint32_t>((reached - cheapest->start) << TRACE_LENGTH_SHIFT |
                                   cheapest->offset);
    }
  }
  path->cost = cost;
  if (path->trace) path->trace[reached] = item;
}

void EGNpathStep(EGNpath* paths, int count, size_t position, const EGNmatch* found) {
  for (int i = 0; i < count; i++) EGNpathAdvance(&paths[i], position, found[paths[i].window]);
}

uint64_t EGNpathFinish(EGNpath* path, const unsigned char* data, size_t length) {
  const size_t window = (static_cast<size_t>(1) << (MATCH_LARGEST_BITS - path->window)) - 1;
  uint64_t best = path->cost;
  for (size_t left = 1; left < path->minLength && left <= length; left++) {
    const size_t start = length - left;
    const uint64_t cost = path->pending[start & PATH_PENDING_MASK].cost + MATCH_BITS;
    if (cost >= best) continue;
    for (size_t offset = 1; offset <= window; offset++) {
      // Within the window data - offset still points into the zero bytes before the data.
      const unsigned char* from = data - offset;
      size_t same = 0;
      while (same < left && data[start + same] == from[start + same]) same++;
      if (same < left) continue;
      best = cost;
      if (path->trace)
        path->trace[length] = static_cast<uint32_t>(left << TRACE_LENGTH_SHIFT | offset);
      break;
    }
  }
  return best;
}

void EGNparseOptimal(EGNmatcher* matcher, EGNpath* path, size_t length) {
  size_t position = 0;
  while (position < length) {
    const EGNmatch match = EGNmatcherFind(matcher, position)[path->window];
    EGNpathAdvance(path, position, match);
    position++;
    if (match.length < matcher->runLeast) continue;
    const EGNfollowRun run = EGNmatcherFollowRun(matcher, position);
    for (const size_t end = position + run.count; position < end; position++)
      EGNpathAdvance(path, position, EGNmatch{run.end - position, run.offset});
  }
  EGNpathFinish(path, matcher->text + MATCH_ZEROS, length);
}

void EGNparseGreedy(EGNmatcher* matcher, int set, size_t length, uint32_t* trace) {
  const int window = EGNmatchWindow(set);
  const size_t minLength = static_cast<size_t>(EGN_PARAMETER_SETS[set].minLength);
  const size_t maxLength = EGNlongestMatch(set);
  size_t position = 0;
  while (position < length) {
    const EGNmatch match = EGNmatcherFind(matcher, position)[window];
    const size_t matchLength = match.length < maxLength ? match.length : maxLength;
    if (matchLength >= minLength) {
      position += matchLength;
      trace[position] = static_cast<uint32_t>(matchLength << TRACE_LENGTH_SHIFT | match.offset);
    } else {
      position++;
      trace[position] = 0;
    }
  }
}

// The length of the item that ends at a position, from its trace entry.
static size_t EGNitemLength(uint32_t item) { return item == 0 ? 1 : item >> TRACE_LENGTH_SHIFT; }

size_t EGNwriteStream(const uint32_t* trace, const unsigned char* data, size_t length, int set,
                      unsigned char* out) {
  const int offsetBits = EGN_PARAMETER_SETS[set].offsetBits;
  const size_t minLength = static_cast<size_t>(EGN_PARAMETER_SETS[set].minLength);
  // The trace runs from the end; the groups of eight count from the start. The items are counted
  // first, then written from the end of the stream backwards.
  size_t items = 0;
  size_t bytes = 0;
  for (size_t reached = length; reached > 0; reached -= EGNitemLength(trace[reached])) {
    items++;
    bytes += trace[reached] == 0 ? 1 : 2;
  }
  const size_t streamLength = bytes + (items + 7) / 8;
  size_t at = streamLength;
  unsigned flags = 0;
  for (size_t reached = length; reached > 0; reached -= EGNitemLength(trace[reached])) {
    items--;
    const uint32_t item = trace[reached];
    if (item == 0) {
      out[--at] = data[reached - 1];
      flags |= 0x80u >> (items & 7);
    } else {
      const size_t matchLength = item >> TRACE_LENGTH_SHIFT;
      const size_t field = (matchLength > minLength ? matchLength : minLength) - minLength;
      const size_t word = field << offsetBits | (item & TRACE_OFFSET_MASK);
      out[--at] = static_cast<unsigned char>(word);
      out[--at] = static_cast<unsigned char>(word >> 8);
    }
    if ((items & 7) == 0) {
      out[--at] = static_cast<unsigned char>(flags);
      flags = 0;
    }
  }
  return streamLength;
}
