// Finding matches for the EGN encoder: at a position, the longest match within each of the windows
// the parameter sets use. The windows reach before the start of the data, where the format reads
// zero bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The sets' windows, largest first: window w holds offsets up to 2^(12 - w) - 1, so set s uses
// window 12 - b.
enum { MATCH_WINDOW_COUNT = 8, MATCH_LARGEST_BITS = 12 };
// Zero bytes before the data: the largest window.
enum { MATCH_ZEROS = (1 << MATCH_LARGEST_BITS) - 1 };

// The stretch of a repeated pattern that the bytes here are in, as the walks of the chains have
// counted it back: each byte from first up to top equals the byte period after it, and when whole
// the byte before first does not. The walk at the next position meets it again.
struct EGNstretch {
  size_t period;  // 0: none
  size_t first;
  size_t top;
  int whole;
};

struct EGNmatch {
  size_t length;  // below the set's minimum length: no match
  size_t offset;
};

// The data sits after a largest window of zero bytes in text, so that positions before its start
// need no special case; positions here count from the start of text. Windows of 127 and more are
// searched through chains of 3-byte hashes; the windows of 63 and 31, whose sets take matches of
// 2 bytes, through chains of equal byte pairs.
struct EGNmatcher {
  unsigned char* text;  // MATCH_ZEROS zero bytes, then the data
  size_t textLength;
  unsigned wanted;  // bit w set: window w is searched
  int first, last;  // the smallest and largest index of a wanted window, in all and by chain kind
  int hashFirst, hashLast;
  int pairFirst, pairLast;
  size_t cap[MATCH_WINDOW_COUNT];  // the longest match any set of the window takes
  size_t hashCap, pairCap;         // the largest cap of the wanted windows of each chain kind
  size_t runLeast;  // a shorter match is never followed into a run (EGNmatcherFollowRun)
  int hashBits;
  uint32_t* head;          // per hash: last position inserted + 1 (modulo 2^32), 0 for none
  uint32_t* previous;      // per position modulo 2^12: the position inserted before it + 1
  uint32_t* pairHead;      // per byte pair: last position inserted + 1
  uint32_t* pairPrevious;  // per position modulo 2^6
  size_t inserted;         // positions below this are in the chains
  size_t searched;         // the last position searched + 1, 0 before the first
  size_t aheadAt;          // one window: the next position, whose hash the search took for the
  size_t aheadHash;        // prefetch of its chain's head; 0 before the first search
  EGNmatch found[MATCH_WINDOW_COUNT];
  EGNstretch stretch;
};

// The window that set (0 to 9) uses.
int EGNmatchWindow(int set);

// Sets up the matcher for data, searching the windows whose bits are set in windows. Returns 0 when
// memory runs out.
int EGNmatcherInit(EGNmatcher* matcher, const unsigned char* data, size_t length, unsigned windows);
void EGNmatcherFree(EGNmatcher* matcher);

// The longest match for the data at position (a position of the data, 0 to length - 1) in each
// wanted window, cut at the window's cap and at the end of the data: an array of
// MATCH_WINDOW_COUNT, valid until the next call. Searching every position in turn is the fast way:
// a match found at one position, one byte shorter, is where the search at the next one starts.
const EGNmatch* EGNmatcherFind(EGNmatcher* matcher, size_t position);

// Where the match found at the position before goes on long enough that the search at the next
// positions would only follow it (at a position of a run of a repeated row or colour), those
// positions need no search.
struct EGNfollowRun {
  size_t count;  // positions from the one asked for whose match is known without a search
  size_t end;    // where the bytes stop repeating at offset: the match at p is end - p long,
                 // cut at the window's cap
  size_t offset;
};

// For a matcher of one window, whose last search was at position - 1: the run of positions from
// position on that need no search, the matcher left as if each had been searched in turn. A count
// of 0 when the next search must walk a chain, as it must after a match shorter than runLeast.
EGNfollowRun EGNmatcherFollowRun(EGNmatcher* matcher, size_t position);
