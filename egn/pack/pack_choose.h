// Choosing the parameter set that packs a given input smallest.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The set (0 to 9) whose optimal parse of length bytes of data is shortest, the lowest on a tie.
// One search finds the longest matches of every window, and the ten shortest paths are costed
// side by side: over the whole of a small input, so the result is exactly what packing with each
// set would give; over evenly spread samples of a large one. When trace is not null (room for
// length + 1 entries) and the input was costed whole, the ten paths are traced and the chosen
// set's optimal parse is left in trace, *traced 1, so that packing need not search the input
// again; otherwise *traced is 0. Returns 0 when memory runs out.
int EGNchooseSet(const unsigned char* data, size_t length, int* set, uint32_t* trace, int* traced);
