// EGN files packed in memory by the project's own encoder, for the suites that read them.
#pragma once

#include <vector>

// The EGN file holding data, packed with parameter set set, in the long form when longForm is 1.
// A refusal by the encoder is a test failure and gives an empty file.
std::vector<unsigned char> PackedEgn(const std::vector<unsigned char>& data, int set, int longForm);
