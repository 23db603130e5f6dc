// EGNexpand as the suites call it: on each of its paths, inside buffers that show any access
// outside them.
#pragma once

#include <stdint.h>

#include <vector>

#include "egn/codec/egn_expand_paths.h"

// Expands stream with parameter set set on path from a heap copy of exactly its length (none for
// an empty stream) into size + EGN_SPARE_BYTES bytes followed by a guard. The guard is checked
// after the call, and under AddressSanitizer it is poisoned, so that a plain build sees any write
// past the spare bytes and a sanitizer build any access. A test failure when the guard was
// touched. Returns the expansion's result; out gets the first size bytes.
int ExpandGuardedOnPath(EGNexpandPath path, const std::vector<unsigned char>& stream, uint32_t size,
                        int set, std::vector<unsigned char>* out);

// ExpandGuardedOnPath on every path of the expansion that this processor runs, so that each test
// covers each path: a test failure when a path's result or output differs from the baseline's.
// Returns the baseline's result; out gets its first size bytes.
int ExpandGuarded(const std::vector<unsigned char>& stream, uint32_t size, int set,
                  std::vector<unsigned char>* out);
