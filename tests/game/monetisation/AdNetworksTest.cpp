/*
 * Checks how the ad manager works with two ad networks: load retries, rewards, banner fallback,
 * app-open ads and revenue reports. Tests put failures or outcomes into the simulator, build a
 * manager with Make, let the first loads finish with Settle, and then read the manager's state,
 * the mediation SDK's counters, the logs or the recorded events. Failures meant for the first
 * loads have to be set before Make.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/Random.h"
#include "game/monetisation/AdManager.h"
#include "platform/ads/AdMainThread.h"
#include "platform/ads/AdSimulator.h"
#include "platform/ads/AttributionTracker.h"
#include "platform/ads/MediationSdk.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {
using Format = MediationSdk::Format;

struct AdNetworksTest : ::testing::Test {
  test::TestWorld tw;
  AdManager* ads = nullptr;

  // A manager with unit ids and the second network's lists, started and settled.
  void Make(std::vector<std::string> left = {"L1"}, std::vector<std::string> right = {"R1"},
            std::vector<std::string> medium = {"M1"}) {
    // The scope stays open until the function returns, so the unit ids and banner lists are filled
    // in while it is still in force. AddComponent comes first because it supplies the pointer they
    // are written through.
    World::ConstructionScope scope;
    ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
    ads->sceneAdUnitId = {"banner", "mrec", "inter", "reward", "appopen"};
    ads->SmallBanner_1 = std::move(left);
    ads->SmallBanner_2 = std::move(right);
    ads->MediumBanner = std::move(medium);
  }
  void Settle() { tw.StepFrames(3); }
};

TEST_F(AdNetworksTest,
       interstitial_load_failures_back_off_two_to_sixty_four_seconds_and_a_fill_resets) {
  // Eight failures cover the load made during Settle and the seven retries in the loop, which
  // leaves the ninth load to succeed.
  tw.ads().settings.unitFailures["inter"] = 8;
  Make();
  Settle();
  EXPECT_EQ(ads->retryAttempt, 1);
  // The wait doubles with each attempt and is capped: attempt 1 waits 2 seconds, attempt 6 waits
  // 64, and attempt 7 waits 64 again instead of 128.
  const int waits[] = {2, 4, 8, 16, 32, 64, 64};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const int before = MediationSdk::Get().loadRequests(Format::Interstitial);
    // Stopping 0.3 seconds short and then stepping the rest pins the retry from both sides: no
    // request early, exactly one when the wait is over.
    tw.StepSeconds(waits[i] - 0.3f);
    EXPECT_EQ(MediationSdk::Get().loadRequests(Format::Interstitial), before);
    tw.StepSeconds(0.3f);
    EXPECT_EQ(MediationSdk::Get().loadRequests(Format::Interstitial), before + 1);
  }
  EXPECT_EQ(ads->retryAttempt, 8);
  tw.StepSeconds(64.1f);  // the ninth load fills
  EXPECT_EQ(ads->retryAttempt, 0);
  EXPECT_TRUE(MediationSdk::Get().IsReady(Format::Interstitial, "inter"));
}

TEST_F(AdNetworksTest, the_back_off_stands_still_while_game_time_does) {
  tw.ads().settings.unitFailures["reward"] = 1;
  Make();
  Settle();
  const int before = MediationSdk::Get().loadRequests(Format::Rewarded);
  Time::timeScale = 0;
  // Five seconds is longer than the 2-second first wait, so a retry timed by the real clock would
  // have fired here.
  tw.StepSeconds(5);
  EXPECT_EQ(MediationSdk::Get().loadRequests(Format::Rewarded), before);
  Time::timeScale = 1;
  // The wait resumes where it stood, so a little over 2 seconds of running game time brings the
  // one retry.
  tw.StepSeconds(2.1f);
  EXPECT_EQ(MediationSdk::Get().loadRequests(Format::Rewarded), before + 1);
}

TEST_F(AdNetworksTest,
       a_video_pays_once_per_watch_and_a_late_reward_goes_to_the_last_started_video) {
  Make();
  Settle();
  int first = 0, second = 0;
  tw.ads().settings.rewarded = RewardedOutcome::Unavailable;
  ads->ShowRewardedAd([&] { ++second; });  // nothing ready: not kept
  // Only the callback of the video started from here on may run. Had the refused request's
  // callback been kept, this video's reward could have raised second.
  tw.ads().settings.rewarded = RewardedOutcome::Complete;
  ads->ShowRewardedAd([&] { ++first; });
  EXPECT_EQ(first, 0);                                             // never inside the call
  EXPECT_EQ(MediationSdk::Get().shownCount(Format::Rewarded), 1);  // two requests, one ad
  tw.StepSeconds(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(MediationSdk::Get().IsReady(Format::Rewarded, "reward"));  // the next one loaded
}

TEST_F(AdNetworksTest, a_video_closed_early_pays_nothing_and_leaves_the_banners_as_they_were) {
  Make();
  Settle();
  // Hidden beforehand so that a banner wrongly brought back by the video's end would be noticed.
  // An interstitial behaves differently: the next test hides the banner too and expects it back.
  ads->hidingBanner();
  tw.ads().settings.rewarded = RewardedOutcome::Close;
  int paid = 0;
  ads->ShowRewardedAd([&] { ++paid; });
  tw.StepSeconds(2);
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(ads->bannerShown());
}

TEST_F(AdNetworksTest,
       banners_come_back_after_an_interstitial_and_the_game_is_away_while_it_is_up) {
  Make();
  Settle();
  ads->hidingBanner();
  ads->ShowInterstitial();
  EXPECT_TRUE(ads->fullScreenAdShowing());
  tw.StepSeconds(2);
  EXPECT_FALSE(ads->fullScreenAdShowing());
  EXPECT_TRUE(ads->bannerShown());
  EXPECT_EQ(MediationSdk::Get().shownCount(Format::AppOpen), 0);  // back from an ad: no app-open
}

TEST_F(AdNetworksTest, returning_from_the_home_screen_shows_one_app_open_ad_and_no_chain) {
  Make();
  Settle();
  // Leaving and returning are sent as a pair with no frame between them and the check, so the ad
  // has to start inside the second call.
  Application::NotifyPause(true);
  Application::NotifyPause(false);
  EXPECT_EQ(MediationSdk::Get().shownCount(Format::AppOpen), 1);
  tw.StepSeconds(3);  // it closes; its own return must not start another
  EXPECT_EQ(MediationSdk::Get().shownCount(Format::AppOpen), 1);
}

TEST_F(AdNetworksTest, with_both_small_lists_spent_the_mediation_banner_takes_over) {
  // All units of both small lists fail, which is what sets the two failed flags during Settle and
  // leaves showingBanner with the mediation banner.
  tw.ads().settings.unitFailures = {{"L1", -1}, {"L2", -1}, {"R1", -1}};
  Make({"L1", "L2"}, {"R1"});
  Settle();
  EXPECT_TRUE(ads->banner1Failed);
  EXPECT_TRUE(ads->banner2Failed);
  ads->showingBanner();
  EXPECT_FALSE(ads->secondNetworkBannerAD);
  EXPECT_EQ(ads->onScreen(), "mediation banner bottom");
}

TEST_F(AdNetworksTest, the_left_waterfall_tries_each_unit_in_turn_and_keeps_the_one_that_loads) {
  tw.ads().settings.unitFailures = {{"L1", -1}, {"L2", -1}};
  Make({"L1", "L2", "L3"});
  Settle();
  // L1 and L2 fail and L3 loads, giving three load lines and two error lines. The index counts
  // from zero, so 2 means L3. The log texts are matched as written, so rewording them in the
  // manager breaks these counts.
  EXPECT_EQ(tw.logs().Count("Load Left banner."), 3);
  EXPECT_EQ(tw.logs().Count("Left Banner view failed to load an ad with error : "), 2);
  EXPECT_FALSE(ads->banner1Failed);
  EXPECT_EQ(ads->SmallBanner_L1_Index, 2);
  ads->showingBanner();
  EXPECT_EQ(ads->onScreen(), "second network banner left; second network banner right");
}

TEST_F(AdNetworksTest, the_medium_rectangle_falls_back_while_the_second_networks_is_failed) {
  tw.ads().settings.unitFailures = {{"M1", -1}, {"M2", -1}};
  Make({"L1"}, {"R1"}, {"M1", "M2"});
  Settle();
  EXPECT_TRUE(ads->bigBannerFailed);
  ads->showingBanner();
  ads->showingMRECBanner();
  // The mediation MREC, and the left small banner gives way to it.
  EXPECT_EQ(ads->onScreen(), "second network banner right; mediation MREC centre");
  // Hiding the rectangle is enough to bring the left small banner back; showingBanner is not
  // called again.
  ads->hidingMRECBanner();
  EXPECT_EQ(ads->onScreen(), "second network banner left; second network banner right");
}

struct RevenueCase {
  const char* network;
  // The value expected in the analytics event, after any halving.
  double reported;
};

class RevenueReports : public AdNetworksTest, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(RevenueReports, halve_the_value_for_the_admob_names_and_keep_the_full_ecpm) {
  tw.ads().settings.networkName = GetParam().network;
  tw.ads().settings.revenue = 0.004;
  Make();
  Settle();
  // Both records are emptied after the first loads, so the counts of exactly one below belong to
  // the interstitial alone.
  AttributionTracker::Clear();
  tw.analytics().Clear();
  ads->ShowInterstitial();
  tw.StepFrames(1);
  ASSERT_EQ(tw.analytics().Count("impressionCall"), 1);
  const AnalyticsEvent* imp = nullptr;
  // Keeps the last event of that name. The pointer refers into the sink's list, so the list must
  // not be cleared or added to while imp is in use.
  for (const auto& e : tw.analytics().events())
    if (e.name == "ad_impression") imp = &e;
  ASSERT_TRUE(imp);
  ASSERT_EQ(imp->params.size(), 6u);
  const char* keys[] = {"ad_platform", "ad_source", "ad_unit_name",
                        "ad_format",   "value",     "currency"};
  // Parameters are compared by position, so their order is part of what is fixed here, not just
  // their names.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(imp->params[i].name, keys[i]);
  EXPECT_EQ(std::get<std::string>(imp->params[1].value), GetParam().network);
  // Revenue of 0.004 is reported as 0.002 under the AdMob names and as 0.004 for AppLovin. The
  // tracker's ecpm is 0.004 times 1000, or 4.0, in both cases, because the halving does not reach
  // it.
  EXPECT_DOUBLE_EQ(std::get<double>(imp->params[4].value), GetParam().reported);
  ASSERT_EQ(AttributionTracker::tracked().size(), 1u);
  EXPECT_DOUBLE_EQ(AttributionTracker::tracked()[0].ecpm, 4.0);
  EXPECT_EQ(AttributionTracker::tracked()[0].adTypeCode, 3);
  EXPECT_EQ(AttributionTracker::tracked()[0].mediationPlatform, "MAX");
}

// The third name differs from the second by a trailing space. It must be halved as well, and the
// space must survive in ad_source.
INSTANTIATE_TEST_SUITE_P(Networks, RevenueReports,
                         ::testing::Values(RevenueCase{"AdMob", 0.002},
                                           RevenueCase{"Google AdMob", 0.002},
                                           RevenueCase{"Google AdMob ", 0.002},
                                           RevenueCase{"AppLovin", 0.004}));

TEST_F(AdNetworksTest, a_paid_small_banner_reports_its_ecpm_and_counts_the_impression) {
  Make();
  Settle();
  AttributionTracker::Clear();
  ads->showingBanner();
  tw.StepFrames(1);
  // At least one rather than exactly one, since the left and the right banner can both report.
  ASSERT_GE(AttributionTracker::tracked().size(), 1u);
  EXPECT_DOUBLE_EQ(AttributionTracker::tracked()[0].ecpm, 2.5);  // 2500 millionths / 1000
  EXPECT_EQ(AttributionTracker::tracked()[0].adNetwork, "AdMob");
  EXPECT_TRUE(tw.logs().Contains("Banner ad record an impression1"));
  EXPECT_EQ(tw.analytics().Count("ad_impression"), 0);  // no analytics event for these
}

// Many ad cycles with random outcomes, events from the network's worker thread: every reward
// paid belongs to a video watched to the end, on the main loop, and nothing piles up.
TEST_F(AdNetworksTest, soak_rewards_equal_completed_videos_and_nothing_piles_up) {
  // A round of the loop is three frames of 0.02 seconds, so 0.06 seconds pass against a latency of
  // 0.02.
  tw.ads().settings.latency = 0.02f;
  Make();
  Settle();
  int paid = 0, completed = 0, offMain = 0;
  for (int i = 0; i < 10000; ++i) {
    const int roll = Random::Range(0, 4);
    const RewardedOutcome o = roll == 0   ? RewardedOutcome::Close
                              : roll == 1 ? RewardedOutcome::Fail
                                          : RewardedOutcome::Complete;
    tw.ads().settings.rewarded = o;
    // Read before the show call, which uses up the loaded ad. A round that finds nothing ready
    // must pay nothing, so it is left out of completed.
    const bool ready = MediationSdk::Get().IsReady(Format::Rewarded, "reward");
    ads->ShowRewardedAd([&] {
      ++paid;
      if (!AdMainThread::IsMainThread()) ++offMain;
    });
    if (ready && o == RewardedOutcome::Complete) ++completed;
    tw.StepFrames(3, 0.02f);
  }
  // Lets the last round's events arrive while the counters, which the callbacks hold by reference,
  // still exist.
  tw.StepSeconds(1);
  EXPECT_EQ(paid, completed);
  // Keeps the equality above from passing on empty numbers: with hardly any video completed, paid
  // and completed would match without proving much.
  EXPECT_GT(completed, 2500);
  EXPECT_EQ(offMain, 0);
  EXPECT_EQ(AdMainThread::pendingCount(), 0);
}

}  // namespace
}  // namespace tv
