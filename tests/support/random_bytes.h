// Bytes from a seeded generator, the same on every run and every platform.
#pragma once

#include <stddef.h>

#include <random>
#include <vector>

// length bytes, each the low byte of the generator's next value.
std::vector<unsigned char> RandomBytes(std::mt19937* random, size_t length);

// length bytes from a generator seeded with seed.
std::vector<unsigned char> RandomBytes(size_t length, unsigned seed);
