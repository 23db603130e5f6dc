// Finding matches for the EGN encoder: hash chains over the set's window, which reaches before the
// start of the data, where the format reads zero bytes.
#pragma once

#include <stddef.h>

// The data sits after window zero bytes in text, so that positions before its start need no
// special case; positions here count from the start of text.
struct EGNmatcher {
  unsigned char* text;  // window zero bytes, then the data
  size_t textLength;
  size_t window;  // largest offset, 2^b - 1
  size_t minLength;
  size_t maxLength;
  int hashBits;
  size_t* head;      // per hash: last position inserted + 1, 0 for none
  size_t* previous;  // per position modulo window + 1: the position inserted before it + 1
  size_t inserted;   // positions below this are in the chains
};

// Sets up the matcher for data under set. Returns 0 when memory runs out.
int EGNmatcherInit(EGNmatcher* matcher, const unsigned char* data, size_t length, int set);
void EGNmatcherFree(EGNmatcher* matcher);

// The longest match for the data at position (a position of text, at or after window) among the
// earlier positions within the window: its length, 0 when none reaches minLength, and its offset.
// Inserts every position below position into the chains first.
size_t EGNmatcherFind(EGNmatcher* matcher, size_t position, size_t* offset);
