/*
 * Checks the static random generator for repeatability, for the limits of its integer and float
 * ranges, and for spread. Each test seeds it with InitState first, so the draws, and therefore the
 * results, are the same on every run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "platform/core/Random.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// The generator belongs to the fixture's engine.
class RandomTest : public engine_test::EngineFixture {};

// Mixes integer, ranged float and unit draws, 150 values in all, so one comparison covers the
// three kinds and their interleaving. Integers up to 1000 in size convert to float exactly.
std::vector<float> Draws(uint64_t seed) {
  Random::InitState(seed);
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(static_cast<float>(Random::Range(-1000, 1000)));
    out.push_back(Random::Range(-2.5f, 7.0f));
    out.push_back(Random::value());
  }
  return out;
}

TEST_F(RandomTest, SameSeedGivesTheSameSequence) {
  EXPECT_EQ(Draws(42), Draws(42));
  EXPECT_NE(Draws(42), Draws(43));
}

TEST_F(RandomTest, IntegerRangeIncludesBothEndsAndNothingOutside) {
  struct Case {
    int min;
    int max;
  };
  const std::vector<Case> cases = {{3, 5}, {0, 1}, {-2, 2}, {7, 7}};
  Random::InitState(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    // The map sorts its keys, so its size and two ends describe the whole set of results: -2..2
    // must give 5 distinct keys from -2 to 2, and 7..7 just one.
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[Random::Range(c.min, c.max)];
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min + 1));
    EXPECT_EQ(seen.begin()->first, c.min);
    EXPECT_EQ(seen.rbegin()->first, c.max);
  }
}

TEST_F(RandomTest, ExtremeAndReversedIntegerRangesDoNotOverflow) {
  Random::InitState(5);
  bool sawNegative = false;
  bool sawPositive = false;
  for (int i = 0; i < 200; ++i) {
    // The width of this range, 2^32 - 1, does not fit in an int.
    int v = Random::Range(INT_MIN, INT_MAX);
    sawNegative |= v < 0;
    sawPositive |= v > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
  // A reversed integer range yields its first argument.
  EXPECT_EQ(Random::Range(9, 2), 9);
}

TEST_F(RandomTest, FloatsStayWithinTheirClosedRange) {
  Random::InitState(9);
  // The start values are the wrong way round on purpose, so that the draws pull them apart.
  float low = 1.0f;
  float high = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    float u = Random::value();
    ASSERT_TRUE(u >= 0.0f && u <= 1.0f) << u;
    float r = Random::Range(-3.0f, 3.0f);
    ASSERT_TRUE(r >= -3.0f && r <= 3.0f) << r;
    // Unlike the integer form, a reversed float range still draws between the two bounds.
    float swapped = Random::Range(4.0f, 2.0f);
    ASSERT_TRUE(swapped >= 2.0f && swapped <= 4.0f) << swapped;
    low = std::min(low, u);
    high = std::max(high, u);
  }
  // Spread over the whole interval rather than stuck in part of it.
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace engine
