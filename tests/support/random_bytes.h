// Bytes from a seeded generator, the same on every run and every platform.
#pragma once

#include <stddef.h>

#include <random>
#include <vector>

// length bytes, each the low byte of the generator's next value.
std::vector<unsigned char> RandomBytes(std::mt19937* random, size_t length);

// length bytes from a generator seeded with seed.
std::vector<unsigned char> RandomBytes(size_t length, unsigned seed);

// Rows of a picture, as in one scaled up or a screenshot: each one of a few rows that share their
// first bytes and differ in the rest, so that where a row ends repeating the one before, an older
// one may go on further; stretches of one byte up to flatMost long, and noise; length bytes,
// ending in the middle of whichever came last. Three rows fit in window bytes.
std::vector<unsigned char> RepeatedRows(std::mt19937* random, size_t window, size_t flatMost,
                                        size_t length);
