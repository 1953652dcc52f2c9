/*
 * Tests the rewarded-video ladder, in which each watched video pays, locks its own step and opens
 * the next, along with the smaller components that ask for interstitials and medium rectangles.
 * The fixture wires five buttons with their flares and covers to a VideoAd, starts an AdManager
 * against simulated networks and waits for a video to load. Tests call the ladder's operations by
 * name, let simulated time pass for the video and its reward, then compare the cash, the panel and
 * the state of each step. The simulator's rewarded outcome decides whether a watch pays.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdManager.h"
#include "game/monetisation/MediumBannerHandler.h"
#include "game/monetisation/VideoAd.h"
#include "game/monetisation/loadAD.h"
#include "game/profile/PlayerInventory.h"
#include "platform/ads/AdSimulator.h"
#include "platform/ads/MediationSdk.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct VideoLadderTest : ::testing::Test {
  test::TestWorld tw;
  AdManager* ads = nullptr;
  PlayerInventory* inv = nullptr;
  VideoAd* ladder = nullptr;
  std::vector<GameObject*> buttons, flares, covers;
  GameObject *panel = nullptr, *doubleBtn = nullptr;
  Text* text = nullptr;

  void SetUp() override {
    {
      World::ConstructionScope scope;
      inv = GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
      ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
      ads->sceneAdUnitId = {"banner", "mrec", "inter", "reward", "appopen"};
      ads->MediumBanner = {"M1"};
      GameObject* screen = GameObject::Create("Menu");
      ladder = screen->AddComponent<VideoAd>();
      for (int i = 0; i < 5; ++i) {
        GameObject* b = GameObject::Create("Step" + std::to_string(i + 1), screen->transform());
        // Steps begin unpressable, with their flares off and covers in place, so an open first
        // step in the tests is the ladder's own doing.
        b->AddComponent<Button>()->interactable = false;
        GameObject* f = GameObject::Create("Flare", b->transform());
        f->SetActive(false);
        GameObject* c = GameObject::Create("Cover", b->transform());
        buttons.push_back(b);
        flares.push_back(f);
        covers.push_back(c);
        ladder->VideoAdBtns.push_back(b);
        ladder->Flares.push_back(f);
        ladder->DisableImage.push_back(c);
      }
      panel = GameObject::Create("RewardPanel", screen->transform());
      panel->SetActive(false);
      doubleBtn = GameObject::Create("Double", screen->transform());
      doubleBtn->SetActive(false);
      text = GameObject::Create("Amount", panel->transform())->AddComponent<Text>();
      ladder->RewardPanel = panel;
      ladder->DoubleRewbtn = doubleBtn;
      ladder->Reward_text = text;
    }
    tw.StepFrames(3);  // the networks start and the first video loads
  }
  // Takes an index from 0, whereas Watch takes a step number from 1: after Watch(1), Pressable(1)
  // is about step two.
  bool Pressable(int i) {
    return buttons[static_cast<size_t>(i)]->GetComponent<Button>()->interactable;
  }
  // The 1.5 seconds give the simulated video time to end and its reward to arrive; checks made
  // straight after the call would come too early.
  void Watch(int step) {
    CallOperation(ladder, "RewardVideo" + std::to_string(step));
    tw.StepSeconds(1.5f);
  }
};

TEST_F(VideoLadderTest, a_fresh_ladder_opens_step_one_and_each_video_pays_and_opens_the_next) {
  EXPECT_TRUE(Pressable(0));
  EXPECT_TRUE(flares[0]->activeSelf());
  EXPECT_FALSE(covers[0]->activeSelf());
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(Pressable(i)) << i;

  // Amounts are compared as differences, so the tests don't depend on the cash a profile starts
  // with.
  const int cash0 = inv->GetCash();
  Watch(1);
  EXPECT_EQ(inv->GetCash(), cash0 + 150);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text, "150");
  EXPECT_TRUE(doubleBtn->activeSelf());
  EXPECT_TRUE(ads->mediumBannerShow);
  EXPECT_FALSE(Pressable(0));
  EXPECT_FALSE(flares[0]->activeSelf());
  EXPECT_TRUE(covers[0]->activeSelf());
  EXPECT_TRUE(Pressable(1));
  EXPECT_TRUE(flares[1]->activeSelf());
  EXPECT_FALSE(covers[1]->activeSelf());
}

struct DoubleCase {
  int steps;
  // The pay of the last step alone, not the sum of the steps watched: three steps add 350 on
  // doubling, and the text then shows 350 + 350 = 700.
  int added;
  const char* shown;
};

class Doubling : public VideoLadderTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(Doubling, pays_the_last_step_again_shows_the_total_and_closes_the_panel_a_second_later) {
  for (int s = 1; s <= GetParam().steps; ++s) Watch(s);
  // Read after the ladder videos have paid, so the difference below holds just the doubling.
  const int cash = inv->GetCash();
  CallOperation(ladder, "DoubleRew");
  // At 0.7 s the extra cash is in while the panel is still open; a further second takes it past
  // the delayed closing, which also hides the medium rectangle.
  tw.StepSeconds(0.7f);
  EXPECT_EQ(inv->GetCash(), cash + GetParam().added);
  EXPECT_EQ(text->text, GetParam().shown);
  EXPECT_FALSE(doubleBtn->activeSelf());
  EXPECT_TRUE(panel->activeSelf());
  tw.StepSeconds(1.0f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(ads->mediumBannerShow);
  // After three steps index 3, the fourth button, is the one left open. After five no index equals
  // 5, so the check demands that all the buttons are locked.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Pressable(i), i == GetParam().steps) << i;
}

INSTANTIATE_TEST_SUITE_P(Steps, Doubling,
                         ::testing::Values(DoubleCase{3, 350, "700"}, DoubleCase{5, 750, "1500"}));

TEST_F(VideoLadderTest, a_video_not_watched_to_the_end_grants_no_step) {
  tw.ads().settings.rewarded = RewardedOutcome::Close;
  const int cash = inv->GetCash();
  Watch(1);
  EXPECT_EQ(inv->GetCash(), cash);
  // The step counter doesn't move and the button stays open, so the same step can be tried again.
  EXPECT_EQ(ladder->videoAds, 0);
  EXPECT_TRUE(Pressable(0));
}

TEST_F(VideoLadderTest, the_store_video_adds_a_thousand_without_a_panel) {
  const int cash = inv->GetCash();
  CallOperation(ladder, "RewardVideostore");
  tw.StepSeconds(1.5f);
  EXPECT_EQ(inv->GetCash(), cash + 1000);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(VideoLadderTest, the_cover_asks_for_an_interstitial_a_real_second_later_even_paused) {
  GameObject* cover = GameObject::Create("Cover");
  // Switched off before the component is added, so the wait is measured from the activation below.
  cover->SetActive(false);
  cover->AddComponent<loadAD>();
  const int before = MediationSdk::Get().shownCount(MediationSdk::Format::Interstitial);
  // With scaled time stopped, the cover can close only if its delay runs on unscaled time.
  Time::timeScale = 0;
  cover->SetActive(true);
  tw.StepSeconds(0.9f);
  EXPECT_TRUE(cover->activeSelf());
  tw.StepSeconds(0.2f);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_EQ(MediationSdk::Get().shownCount(MediationSdk::Format::Interstitial), before + 1);
  // timeScale is static and would carry over into later tests. The checks above are EXPECTs, which
  // don't leave the test on failure, so this line is still reached.
  Time::timeScale = 1;
}

TEST_F(VideoLadderTest, a_panel_with_the_medium_rectangle_handler_shows_and_hides_it) {
  GameObject* p = GameObject::Create("Panel");
  // Adding the handler while the panel is off makes the next SetActive its first activation, the
  // event under test.
  p->SetActive(false);
  p->AddComponent<MediumBannerHandler>();
  p->SetActive(true);
  EXPECT_TRUE(ads->mediumBannerShow);
  p->SetActive(false);
  EXPECT_FALSE(ads->mediumBannerShow);
}

}  // namespace
}  // namespace tv
