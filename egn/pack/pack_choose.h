// Choosing the parameter set that packs a given input smallest.
#pragma once

#include <stddef.h>

// The set (0 to 9) whose optimal parse of length bytes of data is shortest, the lowest on a tie.
// One search finds the longest matches of every window, and the ten shortest paths are costed
// side by side: over the whole of a small input, so the result is exactly what packing with each
// set would give; over evenly spread samples of a large one. Returns 0 when memory runs out.
int EGNchooseSet(const unsigned char* data, size_t length, int* set);
