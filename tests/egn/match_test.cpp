// The encoder's match search: the matches EGNmatcherFollowRun gives over a run are those a search
// at every position finds, and the searches after the run go on as if it had not been passed.
#include <gtest/gtest.h>

#include <stddef.h>

#include <random>
#include <string>
#include <vector>

#include "egn/codec/egn_format.h"
#include "egn/pack/pack_match.h"

namespace {

// Rows of a picture, as in one scaled up or a screenshot: each one of a few rows that share their
// first bytes and differ in the rest, so that where a row ends repeating the one before, an older
// one may go on further; runs of one byte longer than any cap, and noise; ending in the middle of
// whichever came last. Three rows fit in window, so that each of them can be reached.
std::vector<unsigned char> RepeatedRows(std::mt19937* random, size_t window, size_t length) {
  std::vector<unsigned char> data;
  while (data.size() < length) {
    const size_t kind = (*random)() % 4;
    if (kind <= 1) {
      std::vector<unsigned char> rows[3];
      rows[0].resize(1 + (*random)() % (window / 3));
      for (unsigned char& byte : rows[0]) byte = static_cast<unsigned char>((*random)() % 4 * 0x41);
      for (int i = 1; i < 3; i++) {
        rows[i] = rows[i - 1];
        for (size_t at = (*random)() % rows[i].size(); at < rows[i].size(); at++)
          rows[i][at] = static_cast<unsigned char>((*random)() % 4 * 0x41);
      }
      for (size_t count = 2 + (*random)() % 12; count > 0; count--) {
        const std::vector<unsigned char>& row = rows[(*random)() % 3];
        data.insert(data.end(), row.begin(), row.end());
      }
    } else if (kind == 2) {
      data.insert(data.end(), 1 + (*random)() % 2200, static_cast<unsigned char>((*random)()));
    } else {
      for (size_t count = (*random)() % 40; count > 0; count--)
        data.push_back(static_cast<unsigned char>((*random)()));
    }
  }
  data.resize(length);
  return data;
}

TEST(EgnMatch, FollowRunGivesTheMatchesOfASearchAtEveryPosition) {
  std::mt19937 random(41);
  for (int set = 0; set < EGN_SET_COUNT; set++)
    for (int round = 0; round < 4; round++) {
      const int window = EGNmatchWindow(set);
      const size_t size = (static_cast<size_t>(1) << (MATCH_LARGEST_BITS - window)) - 1;
      const std::vector<unsigned char> data =
          RepeatedRows(&random, size, 20000 + static_cast<size_t>(round) * 777);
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
