// A reference EGN expansion for the tests and benchmarks, written for plain correctness: byte at a
// time, every read checked, whole matches produced into a growing vector and the result cut after.
#pragma once

#include <stdint.h>

#include <vector>

// Expands stream with offsetBits b and minimum length minLength until at least size bytes exist.
// Returns 1 with *out holding exactly size bytes; 0 when the stream ends first.
int ReferenceExpand(const std::vector<unsigned char>& stream, int offsetBits, int minLength,
                    uint32_t size, std::vector<unsigned char>* out);
