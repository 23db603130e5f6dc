// Parsing data into the items of an EGN stream, and writing the stream. The optimal parse is the
// shortest path through the data where a literal costs 9 bits (its flag bit and byte) and a match
// 17: a stream of c such bits takes exactly ceil(c / 8) bytes, however its groups of eight fall.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "egn/pack/pack_match.h"

// The parse as a trace: for each position q from 1 to the data's length that the parse passes,
// trace[q] is the item that ends there: 0 for a literal, length << TRACE_LENGTH_SHIFT | offset for
// a match. A last match may be shorter than the set's minimum length: its word says the minimum,
// and the bytes past the end of the data are never part of the result.
enum { TRACE_LENGTH_SHIFT = 12, TRACE_OFFSET_MASK = (1 << TRACE_LENGTH_SHIFT) - 1 };

// A match that can end the item reaching a later position: from start up to reach at most, with
// offset, taken after a path of cost bits to start.
struct EGNpathEntry {
  size_t start;
  size_t reach;  // 0: no match
  uint64_t cost;
  size_t offset;
};

// The shortest path for one set, built position by position. Each position can be reached by a
// literal from the one before or by a match from any earlier start whose longest match reaches it;
// the longest match at a start is never shorter than the one before it less a byte, so the starts
// that reach a position form a sliding window, whose cheapest start a queue keeps.
struct EGNpath {
  int window;
  size_t minLength;
  size_t maxLength;
  EGNpathEntry* queue;  // a ring: the starts of the window, cost rising from front to back
  size_t front;
  size_t back;
  EGNpathEntry pending[4];  // the last starts, by position modulo 4, until they can be used;
                            // their costs are those of the last positions, for the path's end
  uint64_t cost;            // of the position reached
  uint32_t* trace;          // the items of the path, or null when only its cost is wanted
};

// Sets up the path of set; trace, when not null, has room for length + 1 entries. Returns 0 when
// memory runs out.
int EGNpathInit(EGNpath* path, int set, uint32_t* trace);
void EGNpathFree(EGNpath* path);

// Starts the path again at a later position, as if the data began there with the bytes before
// it as history; returns the cost of the path so far.
uint64_t EGNpathRestart(EGNpath* path);

// Takes position (0, 1, 2... in turn) and its matches into each of the count paths.
void EGNpathStep(EGNpath* paths, int count, size_t position, const EGNmatch* found);

// Ends the path at the end of length bytes of data, where data[-MATCH_ZEROS] to data[-1] are zero
// bytes: a last match may then cover the last bytes, shorter than the set's minimum length. Returns
// the path's cost in bits.
uint64_t EGNpathFinish(EGNpath* path, const unsigned char* data, size_t length);

// The optimal parse of length bytes of data by path, whose trace it fills: the matches of every
// position in turn taken into the path, and the path ended.
void EGNparseOptimal(EGNmatcher* matcher, EGNpath* path, size_t length);

// The greedy parse: the longest match at each position, a literal where there is none.
void EGNparseGreedy(EGNmatcher* matcher, int set, size_t length, uint32_t* trace);

// Writes the stream of the parse of length bytes of data with set at out, which has room for the
// stream (never more than length + length / 8 + 1 bytes). Returns the stream's length.
size_t EGNwriteStream(const uint32_t* trace, const unsigned char* data, size_t length, int set,
                      unsigned char* out);
