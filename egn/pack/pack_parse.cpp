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

// The path's state after a position, relative to it: where the run's steps repeat with a period,
// the state after a position is the one a period before moved on by the period, each cost higher
// by the same amount.
struct EGNpathSnapshot {
  EGNpathEntry* entries;  // the queue's, then the pending starts still to enter it
  size_t count;
  size_t position;
  uint64_t cost;
};

// The queue's entries, then the pending starts from position - minLength + 2 to position, the
// starts the steps after position read.
static size_t EGNpathGather(const EGNpath* path, size_t position, EGNpathEntry* entries) {
  size_t count = 0;
  for (size_t i = path->front; i != path->back; i++)
    entries[count++] = path->queue[i & PATH_QUEUE_MASK];
  for (size_t start = position + 2 - path->minLength; start <= position; start++)
    entries[count++] = path->pending[start & PATH_PENDING_MASK];
  return count;
}

// 1 when the path's state after position is the snapshot's moved on by position - its position.
static int EGNpathRepeats(const EGNpath* path, size_t position, const EGNpathSnapshot* snapshot,
                          EGNpathEntry* entries) {
  const size_t count = EGNpathGather(path, position, entries);
  if (count != snapshot->count) return 0;
  const size_t moved = position - snapshot->position;
  const uint64_t rise = path->cost - snapshot->cost;
  for (size_t i = 0; i < count; i++) {
    const EGNpathEntry* now = &entries[i];
    const EGNpathEntry* before = &snapshot->entries[i];
    if (now->start != before->start + moved || now->cost != before->cost + rise ||
        now->offset != before->offset || (now->reach != 0) != (before->reach != 0) ||
        (now->reach != 0 && now->reach != before->reach + moved))
      return 0;
  }
  return 1;
}

// Moves the path, in the state after position, periods whole periods of period positions on: each
// start that far later, each cost higher by rise a period, the trace of the last period repeated.
static void EGNpathSkip(EGNpath* path, size_t position, size_t period, size_t periods,
                        uint64_t rise, EGNpathEntry* entries) {
  const size_t moved = period * periods;
  const size_t count = EGNpathGather(path, position, entries);
  for (size_t i = 0; i < count; i++) {
    entries[i].start += moved;
    entries[i].reach += entries[i].reach != 0 ? moved : 0;
    entries[i].cost += rise * periods;
  }
  size_t i = 0;
  for (size_t at = path->front; at != path->back; at++)
    path->queue[at & PATH_QUEUE_MASK] = entries[i++];
  for (; i < count; i++) path->pending[entries[i].start & PATH_PENDING_MASK] = entries[i];
  path->cost += rise * periods;
  if (path->trace) {
    for (size_t reached = position + 2; reached <= position + 1 + moved; reached++)
      path->trace[reached] = path->trace[reached - period];
  }
}

// Takes the positions of a run, from position to position + count - 1, each with the match run.end
// - position long at run.offset. Where the match is as long as the set takes, the steps depend on
// the position only through the path's state; once that state repeats after a period (the set's
// longest match), the periods up to where the run's end shortens the matches are passed at once.
// The state is held against the one a period before at the end of each period of the run;
// snapshot->entries and entries, when not null, each have room for a queue and the pending starts.
static void EGNpathRun(EGNpath* path, size_t position, const EGNfollowRun* run,
                       EGNpathSnapshot* snapshot, EGNpathEntry* entries) {
  const size_t period = path->maxLength;
  const size_t stop = position + run->count;
  // The last position whose match is cut at the set's longest: the steps up to it repeat.
  const size_t steady = run->end >= period ? run->end - period : 0;
  int taken = 0;  // 1 when the snapshot is of the position a period before
  while (position < stop) {
    const size_t periodEnd = stop - position < period ? stop : position + period;
    for (; position < periodEnd; position++)
      EGNpathAdvance(path, position, EGNmatch{run->end - position, run->offset});
    const size_t last = position - 1;
    // A snapshot pays where at least one period is left to pass after the next one.
    if (snapshot->entries == nullptr || last < path->minLength || last > steady ||
        stop - position < 2 * period) {
      taken = 0;
      continue;
    }
    if (taken && EGNpathRepeats(path, last, snapshot, entries)) {
      const size_t periods = ((stop - 1 < steady ? stop - 1 : steady) - last) / period;
      EGNpathSkip(path, last, period, periods, path->cost - snapshot->cost, entries);
      position += periods * period;
      taken = 0;
      continue;
    }
    snapshot->count = EGNpathGather(path, last, snapshot->entries);
    snapshot->position = last;
    snapshot->cost = path->cost;
    taken = 1;
  }
}

void EGNparseOptimal(EGNmatcher* matcher, EGNpath* path, size_t length) {
  // Room for the state of the path twice: a snapshot, and the state it is held against. Without
  // it, runs are taken a position at a time.
  const size_t room = PATH_QUEUE_SIZE + 4;
  EGNpathEntry* entries = static_cast<EGNpathEntry*>(malloc(2 * room * sizeof(EGNpathEntry)));
  EGNpathSnapshot snapshot = {entries, 0, 0, 0};
  size_t position = 0;
  while (position < length) {
    const EGNmatch match = EGNmatcherFind(matcher, position)[path->window];
    EGNpathAdvance(path, position, match);
    position++;
    if (match.length < matcher->runLeast) continue;
    const EGNfollowRun run = EGNmatcherFollowRun(matcher, position);
    EGNpathRun(path, position, &run, &snapshot, entries != nullptr ? entries + room : nullptr);
    position += run.count;
  }
  free(entries);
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
