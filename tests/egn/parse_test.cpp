// The optimal parse over long runs, where it passes whole periods of its steps at once: the stream
// is byte for byte the one the path gives when every position is searched and stepped in turn.
#include <gtest/gtest.h>

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include "egn/codec/egn_format.h"
#include "egn/pack/egn_pack.h"
#include "egn/pack/pack_match.h"
#include "egn/pack/pack_parse.h"
#include "tests/support/random_bytes.h"

namespace {

// The stream of set's optimal parse with every position searched and stepped in turn.
std::vector<unsigned char> StreamOfEveryPosition(const std::vector<unsigned char>& data, int set) {
  EGNmatcher matcher;
  EGNpath path;
  std::vector<uint32_t> trace(data.size() + 1);
  std::vector<unsigned char> stream(data.size() + data.size() / 8 + 1);
  EXPECT_EQ(EGNmatcherInit(&matcher, data.data(), data.size(), 1u << EGNmatchWindow(set)), 1);
  EXPECT_EQ(EGNpathInit(&path, set, trace.data()), 1);
  for (size_t position = 0; position < data.size(); position++)
    EGNpathStep(&path, 1, position, EGNmatcherFind(&matcher, position));
  const unsigned char* text = matcher.text + MATCH_ZEROS;
  EGNpathFinish(&path, text, data.size());
  stream.resize(EGNwriteStream(trace.data(), text, data.size(), set, stream.data()));
  EGNpathFree(&path);
  EGNmatcherFree(&matcher);
  return stream;
}

// The stream of the file EGNpackParsed writes with set and the optimal parse.
std::vector<unsigned char> PackedStream(const std::vector<unsigned char>& data, int set) {
  unsigned char* file = nullptr;
  size_t fileLength = 0;
  EXPECT_EQ(EGNpackParsed(data.data(), data.size(), set, 0, EGN_PARSE_OPTIMAL, &file, &fileLength),
            1);
  if (file == nullptr) return {};
  std::vector<unsigned char> stream(file + EGN_SHORT_HEADER_SIZE, file + fileLength);
  free(file);
  return stream;
}

TEST(EgnParse, LongRunsGiveTheStreamOfEveryPositionInTurn) {
  std::mt19937 random(61);
  for (int set = 0; set < EGN_SET_COUNT; set++)
    for (int round = 0; round < 3; round++) {
      SCOPED_TRACE("set " + std::to_string(set) + ", round " + std::to_string(round));
      // Rows within the largest window, flat stretches of a few times any set's longest match.
      const std::vector<unsigned char> data =
          RepeatedRows(&random, MATCH_ZEROS, 9000, 60000 + static_cast<size_t>(round) * 1111);
      const std::vector<unsigned char> expected = StreamOfEveryPosition(data, set);
      ASSERT_EQ(PackedStream(data, set), expected);
    }
}

}  // namespace
