// EGN files packed in memory by the project's own encoder, for the suites that read them.
#include "tests/support/packed_egn.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include "egn/pack/egn_pack.h"

std::vector<unsigned char> PackedEgn(const std::vector<unsigned char>& data, int set,
                                     int longForm) {
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  std::vector<unsigned char> packed;
  EXPECT_EQ(
      EGNpack(data.empty() ? nullptr : data.data(), data.size(), set, longForm, &file, &fileLength),
      1)
      << "set " << set << ", long form " << longForm;
  if (file != nullptr) packed.assign(file, file + fileLength);
  free(file);
  return packed;
}
