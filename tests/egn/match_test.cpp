// The encoder's match search: the matches EGNmatcherFollowRun gives over a run are those a search
// at every position finds, and the searches after the run go on as if it had not been passed.
#include <gtest/gtest.h>

#include <stddef.h>

#include <random>
#include <string>
#include <vector>

#include "egn/codec/egn_format.h"
#include "egn/pack/pack_match.h"
#include "tests/support/random_bytes.h"

namespace {

TEST(EgnMatch, FollowRunGivesTheMatchesOfASearchAtEveryPosition) {
  std::mt19937 random(41);
  for (int set = 0; set < EGN_SET_COUNT; set++)
    for (int round = 0; round < 4; round++) {
      const int window = EGNmatchWindow(set);
      const size_t size = (static_cast<size_t>(1) << (MATCH_LARGEST_BITS - window)) - 1;
      const std::vector<unsigned char> data =
          RepeatedRows(&random, size, 2200, 20000 + static_cast<size_t>(round) * 777);
      EGNmatcher every;
      EGNmatcher running;
      ASSERT_EQ(EGNmatcherInit(&every, data.data(), data.size(), 1u << window), 1);
      ASSERT_EQ(EGNmatcherInit(&running, data.data(), data.size(), 1u << window), 1);
      size_t passed = 0;
      size_t position = 0;
      while (position < data.size()) {
        SCOPED_TRACE("set " + std::to_string(set) + ", round " + std::to_string(round) +
                     ", position " + std::to_string(position));
        const EGNmatch searched = EGNmatcherFind(&running, position)[window];
        const EGNmatch expected = EGNmatcherFind(&every, position)[window];
        ASSERT_EQ(searched.length, expected.length);
        ASSERT_EQ(searched.offset, expected.offset);
        position++;
        const EGNfollowRun run = EGNmatcherFollowRun(&running, position);
        passed += run.count;
        for (const size_t end = position + run.count; position < end; position++) {
          const EGNmatch each = EGNmatcherFind(&every, position)[window];
          const size_t length = run.end - position;
          ASSERT_EQ(length < running.cap[window] ? length : running.cap[window], each.length)
              << "in a run";
          ASSERT_EQ(run.offset, each.offset) << "in a run";
        }
      }
      EXPECT_GT(passed, data.size() / 4);
      EGNmatcherFree(&every);
      EGNmatcherFree(&running);
    }
}

}  // namespace
