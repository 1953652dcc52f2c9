/*
 * Changes the ad settings and logs an event in one TestWorld, then checks that a second one starts
 * with a rewarded ad ready and no events recorded.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdSimulator.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

TEST(TestWorldServices, each_test_starts_with_default_ad_answers_and_no_analytics) {
  {
    test::TestWorld tw;
    tw.ads().settings.rewarded = RewardedOutcome::Unavailable;
    Analytics::LogEvent("level_start");
    EXPECT_EQ(tw.analytics().events().size(), 1u);
  }
  // Built only after the inner scope has destroyed the first world.
  test::TestWorld next;
  EXPECT_TRUE(next.ads().RewardedReady());
  EXPECT_TRUE(next.analytics().events().empty());
}

}  // namespace
}  // namespace tv
