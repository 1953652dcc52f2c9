/*
 * Drives the shared AdSimulator through its settings and checks what its call backs report and
 * when they come. A request only queues an answer; stepping the TestWorld's frames delivers it.
 * The simulator is one instance for the whole process, so the fixture resets it before and after
 * each test.
 */
#include "platform/ads/AdSimulator.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/time/Time.h"
#include "tests/testkit/TestWorld.h"

namespace tv::test {
namespace {

class AdSimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override { AdSimulator::Get().Reset(); }
  void TearDown() override { AdSimulator::Get().Reset(); }
  TestWorld tw;
};

TEST_F(AdSimulatorTest, each_rewarded_outcome_arrives_on_the_main_loop_when_due) {
  struct Case {
    RewardedOutcome outcome;
    bool plays;  // waits for the video's length
  };
  const Case cases[] = {{RewardedOutcome::Complete, true},
                        {RewardedOutcome::Close, true},
                        {RewardedOutcome::Fail, false},
                        {RewardedOutcome::Unavailable, false}};
  auto& ads = AdSimulator::Get();
  // A played video must still be unanswered after one frame and answered half a second later,
  // while Fail and Unavailable must have arrived by the first frame.
  ads.settings.latency = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    ads.settings.rewarded = c.outcome;
    EXPECT_EQ(ads.RewardedReady(), c.outcome != RewardedOutcome::Unavailable);
    std::optional<RewardedOutcome> got;
    ads.RequestRewarded([&](RewardedOutcome o) { got = o; });
    EXPECT_FALSE(got) << "never inside the request";
    tw.StepFrames(1);
    EXPECT_EQ(got.has_value(), !c.plays);
    tw.StepSeconds(0.5f);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.outcome);
  }
  // The count includes the requests that failed or had no ad to show.
  EXPECT_EQ(ads.rewardedRequests, 4);
}

TEST_F(AdSimulatorTest, answers_count_real_time_so_a_frozen_game_still_hears_them) {
  // Scaled time stands still at 0, so an answer can arrive within the second stepped below only if
  // its delay is counted in unscaled time.
  Time::timeScale = 0.0f;
  bool closed = false;
  AdSimulator::Get().ShowInterstitial([&](bool shown) { closed = shown; });
  tw.StepSeconds(1.0f);
  EXPECT_TRUE(closed);
}

TEST_F(AdSimulatorTest, interstitial_and_banner_follow_their_settings) {
  auto& ads = AdSimulator::Get();
  ads.settings.interstitialAvailable = false;
  ads.settings.bannerFill = false;
  // Left empty so that an answer of false can be told from no answer at all.
  std::optional<bool> shown, filled;
  EXPECT_FALSE(ads.InterstitialReady());
  ads.ShowInterstitial([&](bool s) { shown = s; });
  ads.LoadBanner([&](bool f) { filled = f; });
  tw.StepSeconds(1.0f);
  ASSERT_TRUE(shown && filled);
  EXPECT_FALSE(*shown);
  EXPECT_FALSE(*filled);
}

TEST_F(AdSimulatorTest, a_call_back_pending_at_teardown_is_dropped_and_settings_stay) {
  auto& ads = AdSimulator::Get();
  ads.settings.rewarded = RewardedOutcome::Close;
  int calls = 0;
  ads.RequestRewarded([&](RewardedOutcome) { ++calls; });
  // Restarts while the request is still waiting. The second stepped afterwards gives a surviving
  // call back time to run, so a count of 0 means dropped and not merely late.
  tw.Restart();
  tw.StepSeconds(1.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ads.settings.rewarded, RewardedOutcome::Close);
}

TEST_F(AdSimulatorTest, a_request_from_a_call_back_waits_for_a_later_frame) {
  auto& ads = AdSimulator::Get();
  ads.settings.rewarded = RewardedOutcome::Fail;
  int calls = 0;
  // The inner request is made while answers are being delivered. If it were served in the same
  // pass, the count would already be 2 after the first frame.
  ads.RequestRewarded([&](RewardedOutcome) {
    ++calls;
    ads.RequestRewarded([&](RewardedOutcome) { ++calls; });
  });
  tw.StepFrames(1);
  EXPECT_EQ(calls, 1);
  tw.StepFrames(1);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace tv::test
