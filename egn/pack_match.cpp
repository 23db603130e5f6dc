// Hash-chain match finding for the EGN encoder.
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

static size_t EGNmatchHash(const EGNmatcher* matcher, const unsigned char* bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < matcher->minLength; i++) value = value << 8 | bytes[i];
  return static_cast<size_t>((value * 2654435761u) >> (32 - matcher->hashBits));
}

int EGNmatcherInit(EGNmatcher* matcher, const unsigned char* data, size_t length, int set) {
  memset(matcher, 0, sizeof *matcher);
  const EGNparameters parameters = EGN_PARAMETER_SETS[set];
  matcher->window = (static_cast<size_t>(1) << parameters.offsetBits) - 1;
  matcher->minLength = static_cast<size_t>(parameters.minLength);
  matcher->maxLength = EGNlongestMatch(set);
  if (length > SIZE_MAX - matcher->window) return 0;
  matcher->textLength = matcher->window + length;
  matcher->text = static_cast<unsigned char*>(malloc(matcher->textLength));
  matcher->hashBits = MATCH_HASH_MIN_BITS;
  while (matcher->hashBits < MATCH_HASH_MAX_BITS &&
         (static_cast<size_t>(1) << matcher->hashBits) < length) {
    matcher->hashBits++;
  }
  matcher->head =
      static_cast<size_t*>(calloc(static_cast<size_t>(1) << matcher->hashBits, sizeof(size_t)));
  matcher->previous = static_cast<size_t*>(calloc(matcher->window + 1, sizeof(size_t)));
  if (!matcher->text || !matcher->head || !matcher->previous) {
    EGNmatcherFree(matcher);
    return 0;
  }
  memset(matcher->text, 0, matcher->window);
  if (length) memcpy(matcher->text + matcher->window, data, length);
  return 1;
}

void EGNmatcherFree(EGNmatcher* matcher) {
  free(matcher->text);
  free(matcher->head);
  free(matcher->previous);
  memset(matcher, 0, sizeof *matcher);
}

static void EGNmatcherInsertBelow(EGNmatcher* matcher, size_t position) {
  size_t last = matcher->textLength - matcher->minLength;
  size_t end = position < last + 1 ? position : last + 1;
  for (size_t p = matcher->inserted; p < end; p++) {
    size_t hash = EGNmatchHash(matcher, matcher->text + p);
    matcher->previous[p & matcher->window] = matcher->head[hash];
    matcher->head[hash] = p + 1;
  }
  if (end > matcher->inserted) matcher->inserted = end;
}

size_t EGNmatcherFind(EGNmatcher* matcher, size_t position, size_t* offset) {
  EGNmatcherInsertBelow(matcher, position);
  size_t left = matcher->textLength - position;
  if (left < matcher->minLength) return 0;
  const unsigned char* text = matcher->text;
  size_t limit = left < matcher->maxLength ? left : matcher->maxLength;
  size_t best = 0;
  size_t candidate = matcher->head[EGNmatchHash(matcher, text + position)];
  // The chains are ordered newest first; an entry of previous is overwritten only by a position a
  // whole window later, so every link read within the window is current.
  for (int steps = 0; candidate != 0 && steps < MATCH_CHAIN_LIMIT; steps++) {
    size_t start = candidate - 1;
    if (position - start > matcher->window) break;
    if (text[start + best] == text[position + best]) {
      size_t length = 0;
      while (length < limit && text[start + length] == text[position + length]) length++;
      if (length > best) {
        best = length;
        *offset = position - start;
        if (best == limit) break;
      }
    }
    candidate = matcher->previous[start & matcher->window];
  }
  return best >= matcher->minLength ? best : 0;
}
