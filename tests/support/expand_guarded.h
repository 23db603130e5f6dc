// EGNexpand as the suites call it: inside buffers that show any access outside them.
#pragma once

#include <stdint.h>

#include <vector>

// Expands stream with parameter set set from a heap copy of exactly its length (none for an empty
// stream) into size + EGN_SPARE_BYTES bytes followed by a guard. The guard is checked after the
// call, and under AddressSanitizer it is poisoned, so that a plain build sees any write past the
// spare bytes and a sanitizer build any access. A test failure when the guard was touched. Returns
// EGNexpand's result; out gets the first size bytes.
int ExpandGuarded(const std::vector<unsigned char>& stream, uint32_t size, int set,
                  std::vector<unsigned char>* out);
