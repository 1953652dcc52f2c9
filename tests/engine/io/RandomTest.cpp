/*
 * Pins down the random generator: its repeatability, its exact output for a known seed, and the
 * bounds of its ranges. All draws come from one shared static state, so each test seeds it first
 * and the order of calls decides the values. Integer ranges leave out the second argument, while
 * float ranges may return either end.
 */
#include "engine/io/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace tv {
namespace {

// Mixes the three kinds of draw, so two runs match only if each kind advances the state equally.
// Storing them as double loses nothing, which makes exact comparison valid.
std::vector<double> Draws(uint32_t seed) {
  Random::InitState(seed);
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(Random::Range(0, 1000));
    out.push_back(Random::Range(-5.0f, 5.0f));
    out.push_back(Random::value());
  }
  return out;
}

TEST(RandomTest, same_seed_gives_the_same_sequence) {
  EXPECT_EQ(Draws(42), Draws(42));
  EXPECT_NE(Draws(42), Draws(43));
}

TEST(RandomTest, seed_gives_known_values_on_every_platform) {
  // mt19937 seeded 5489 gives 3499211612, 581869302, 3890346734, 3586334585, ...
  Random::InitState(5489);
  // Each call uses one generator output, reduced by the width of the range: 3499211612 % 10 is 2,
  // 581869302 % 100 is 2, and 3890346734 % 1000 is 734. Reordering these calls would change the
  // results.
  EXPECT_EQ(Random::Range(0, 10), 2);
  EXPECT_EQ(Random::Range(0, 100), 2);
  EXPECT_EQ(Random::Range(0, 1000), 734);
  EXPECT_EQ(Random::Range(10, 0), 6);  // 1 + 3586334585 % 10
}

TEST(RandomTest, int_range_excludes_the_maximum) {
  struct Case {
    int a, b;
    std::set<int> want;
  };
  const Case cases[] = {
      {0, 3, {0, 1, 2}}, {-2, 1, {-2, -1, 0}}, {5, 5, {5}},  // a == b gives a
      {5, 2, {3, 4, 5}},                                     // reversed: (b, a]
      {7, 6, {7}},
  };
  Random::InitState(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Range(" << c.a << ", " << c.b << ")");
    std::set<int> seen;
    // With at most three possible values, 2000 draws from a fixed seed are ample to see each one,
    // so the set shows missing values as well as stray ones.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.a, c.b));
    EXPECT_EQ(seen, c.want);
  }
}

TEST(RandomTest, int_range_over_the_whole_int_span_stays_inside) {
  Random::InitState(3);
  for (int i = 0; i < 1000; ++i) {
    // The width here is 4294967295, which overflows int, so the range arithmetic needs an unsigned
    // or wider type.
    const int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    const int w = Random::Range(INT_MAX, INT_MIN);
    EXPECT_GT(w, INT_MIN);
  }
}

TEST(RandomTest, float_range_stays_within_both_ends) {
  Random::InitState(9);
  float lo = 10, hi = -10;
  for (int i = 0; i < 10000; ++i) {
    const float v = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const float u = Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  // Staying in bounds is not enough: a generator stuck near the middle would pass the checks
  // above, so the extremes seen must come close to both ends.
  EXPECT_LT(lo, -0.99f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace tv
