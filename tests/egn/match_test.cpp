// The encoder's match search: the matches EGNmatcherFollowRun gives over a run are those a search
// at every position finds, and the searches after the run go on as if it had not been passed; the
// stretch a search remembers gives the matches of counting it afresh.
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

// Stretches of a pattern of one to three bytes, up to a few hundred of them long, as the flat
// areas of a screenshot, with other bytes between them: the stretches before a search's own that
// it counts back go on past its count, end within it and end just at it.
std::vector<unsigned char> Stretches(std::mt19937* random, size_t length) {
  std::vector<unsigned char> data;
  while (data.size() < length) {
    const size_t period = 1 + random->operator()() % 3;
    unsigned char pattern[3];
    for (unsigned char& byte : pattern) byte = static_cast<unsigned char>(random->operator()() % 2);
    const size_t stretch = 1 + random->operator()() % (random->operator()() % 2 == 0 ? 400 : 40);
    for (size_t i = 0; i < stretch; i++) data.push_back(pattern[i % period]);
    for (size_t i = random->operator()() % 3; i > 0; i--)
      data.push_back(static_cast<unsigned char>(random->operator()() % 3));
  }
  data.resize(length);
  return data;
}

TEST(EgnMatch, TheStretchHereCountedBackOnceGivesTheMatchesOfCountingItAtEverySearch) {
  std::mt19937 random(43);
  const std::vector<unsigned char> data = Stretches(&random, 30000);
  // Every window at once, as the set choice searches, and each one alone, as a set's parse does.
  for (int only = -1; only < MATCH_WINDOW_COUNT; only++) {
    const unsigned windows = only < 0 ? (1u << MATCH_WINDOW_COUNT) - 1 : 1u << only;
    EGNmatcher remembering;
    EGNmatcher counting;
    ASSERT_EQ(EGNmatcherInit(&remembering, data.data(), data.size(), windows), 1);
    ASSERT_EQ(EGNmatcherInit(&counting, data.data(), data.size(), windows), 1);
    for (size_t position = 0; position < data.size(); position++) {
      counting.stretch = EGNstretch{0, 0, 0, 0};
      const EGNmatch* remembered = EGNmatcherFind(&remembering, position);
      const EGNmatch* counted = EGNmatcherFind(&counting, position);
      for (int w = 0; w < MATCH_WINDOW_COUNT; w++) {
        if (!(windows >> w & 1)) continue;
        SCOPED_TRACE("windows " + std::to_string(windows) + ", position " +
                     std::to_string(position) + ", window " + std::to_string(w));
        ASSERT_EQ(remembered[w].length, counted[w].length);
        ASSERT_EQ(remembered[w].offset, counted[w].offset);
      }
    }
    EGNmatcherFree(&remembering);
    EGNmatcherFree(&counting);
  }
}

}  // namespace
