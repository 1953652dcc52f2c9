/*
 * Runs the ad manager against a simulated ad platform in a test world. A test picks an outcome in
 * the simulator's settings, calls a show method, steps frames or seconds, and then looks at the
 * reward count, the full-screen flag or the banner flags. A new manager gets at least one frame
 * before it is used. The last test checks instead that one manager outlives a scene change.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/monetisation/AdManager.h"
#include "platform/ads/AdSimulator.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

AdManager* MakeManager(const std::string& name = "AdManager") {
  return GameObject::Create(name)->AddComponent<AdManager>();
}

struct AdManagerTest : ::testing::Test {
  test::TestWorld tw;
};

TEST_F(AdManagerTest, the_reward_runs_on_a_later_frame_and_only_for_a_watched_video) {
  struct Case {
    RewardedOutcome outcome;
    int granted;
  };
  for (Case c : {Case{RewardedOutcome::Complete, 1}, Case{RewardedOutcome::Close, 0},
                 Case{RewardedOutcome::Fail, 0}, Case{RewardedOutcome::Unavailable, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // Reuses the manager behind Instance when there is one, so a later outcome can run on the
    // manager that already handled an earlier one.
    AdManager* ads = AdManager::Instance ? AdManager::Instance.get() : MakeManager();
    tw.StepFrames(1);
    tw.ads().settings.rewarded = c.outcome;
    int granted = 0;
    ads->ShowRewardedAd([&] { ++granted; });
    EXPECT_EQ(granted, 0);  // never inside the call
    tw.StepSeconds(3);
    EXPECT_EQ(granted, c.granted);
    // A reward still held back from a closed, failed or unavailable video would pay out now, and a
    // second payment for the completed one would show too.
    tw.ads().settings.rewarded = RewardedOutcome::Complete;
    tw.StepSeconds(3);
    EXPECT_EQ(granted, c.granted);  // and never later for a video that was not watched
    EXPECT_FALSE(ads->fullScreenAdShowing());
  }
}

TEST_F(AdManagerTest, an_interstitial_without_a_loaded_ad_does_nothing) {
  AdManager* ads = MakeManager();
  tw.StepFrames(1);
  tw.ads().settings.interstitialAvailable = false;
  ads->ShowInterstitial();
  EXPECT_FALSE(ads->fullScreenAdShowing());
  tw.ads().settings.interstitialAvailable = true;
  ads->ShowInterstitial();
  EXPECT_TRUE(ads->fullScreenAdShowing());
  tw.StepSeconds(1);
  EXPECT_FALSE(ads->fullScreenAdShowing());
}

TEST_F(AdManagerTest, banners_and_the_medium_rectangle_show_and_hide) {
  AdManager* ads = MakeManager();
  tw.StepFrames(1);
  CallOperation(ads, "showingMRECBanner");
  CallOperation(ads, "showingBanner");
  EXPECT_TRUE(ads->mrecShown());
  EXPECT_TRUE(ads->bannerShown());
  // Hiding one while the other is up shows that the two flags are independent.
  CallOperation(ads, "hidingMRECBanner");
  EXPECT_FALSE(ads->mrecShown());
  EXPECT_TRUE(ads->bannerShown());
  CallOperation(ads, "hidingBanner");
  EXPECT_FALSE(ads->bannerShown());
}

TEST_F(AdManagerTest, screens_of_two_scenes_reach_the_one_manager_that_survives_the_load) {
  // Both scenes build a manager, so loading the second brings a rival that must be gone one frame
  // later.
  SceneManager::SetBuildList({{"First", [](Scene&) { MakeManager(); }},
                              {"Second", [](Scene&) { MakeManager("LateCopy"); }}});
  tw.LoadScene("First");
  tw.StepFrames(1);
  Ref<AdManager> kept = FindObjectOfType<AdManager>();
  ASSERT_TRUE(kept);
  tw.LoadScene("Second");
  tw.StepFrames(1);
  Ref<AdManager> found = FindObjectOfType<AdManager>();
  EXPECT_TRUE(kept);
  EXPECT_EQ(found.get(), kept.get());
  EXPECT_EQ(FindObjectsOfType<AdManager>().size(), 1u);
  EXPECT_EQ(AdManager::Instance.get(), kept.get());
}

}  // namespace
}  // namespace tv
