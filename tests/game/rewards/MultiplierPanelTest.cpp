/*
 * Checks two reward panels that share a layout: an arrow sweeps over numbered segments, a stop
 * call halts it, and the segment it touches decides the reward. BuildPanel takes the claim and
 * stop classes as template arguments, so one scene serves both the menu and the result panel.
 * StopAt drives the sequence of sweep, stop, placement and physics contact. The tests then step
 * time through the rewarded video and the closing delay, comparing cash, lit segments and panel
 * visibility.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/MiniGameController.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "game/rewards/claimed_stop.h"
#include "game/rewards/reward_triger.h"
#include "game/rewards/spin_reward_claim.h"
#include "game/rewards/stop_clicked.h"
#include "platform/ads/AdSimulator.h"
#include "platform/packages/TweenPlayer.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// A row of segments "2", "3", "4" with gaps between them, and the arrow sweeping over them.
struct Panel {
  Ref<GameObject> panel, arrow;
  Ref<BoxCollider> trigger;
  Ref<TweenPlayer> tween;
  // Goes by name, so it suits the numbered segments; the gaps all share one name and cannot be
  // told apart.
  GameObject* highlight(const std::string& segment) const {
    return panel->transform()->Find("Row/" + segment + "/Lit")->gameObject;
  }
};

// Claim and Stop must belong together, as the tests pair them: reward_triger with claimed_stop,
// spin_reward_claim with stop_clicked.
template <class Claim, class Stop>
Panel BuildPanel() {
  World::ConstructionScope scope;
  if (!PlayerInventory::Instance)
    GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
  if (!AdManager::Instance) GameObject::Create("AdManager")->AddComponent<AdManager>();
  Panel p;
  GameObject* panel = GameObject::Create("SpinPanel");
  GameObject* row = GameObject::Create("Row", panel->transform());
  const char* names[] = {"Gap", "2", "Gap", "3", "Gap", "4", "Gap"};
  for (int i = 0; i < 7; ++i) {
    GameObject* seg = GameObject::Create(names[i], row->transform());
    // Centres run from -3 to 3 in steps of 1, which puts "2" at -2, "3" at 0, "4" at 2 and gaps at
    // the odd positions.
    seg->transform()->SetLocalPosition({-3.0f + i, 0, 0});
    // 0.9 wide leaves 0.1 between neighbours, and the arrow's box is 0.05 wide, so at a centre it
    // touches one segment only.
    seg->AddComponent<BoxCollider>()->SetSize({0.9f, 1, 1});
    GameObject::Create("Label", seg->transform());
    GameObject::Create("Lit", seg->transform())->SetActive(false);
  }
  GameObject* arrow = GameObject::Create("Arrow", panel->transform());
  auto* box = arrow->AddComponent<BoxCollider>();
  box->SetSize({0.05f, 0.2f, 0.2f});
  box->SetIsTrigger(true);
  auto* tween = arrow->AddComponent<TweenPlayer>();
  tween->target = TweenTarget::LocalPosition;
  tween->from = {-3, 0, 0};
  tween->to = {3, 0, 0};
  tween->duration = 1.5f;
  arrow->AddComponent<Stop>();
  arrow->AddComponent<Claim>()->spin_panel = panel;
  p.panel = panel;
  p.arrow = arrow;
  p.trigger = box;
  p.tween = tween;
  return p;
}

// Halts the sweep with the arrow over the segment at `x` and lets the physics step meet it.
template <class Stop>
void StopAt(test::TestWorld& tw, Panel& p, float x) {
  tw.StepFrames(3);
  EXPECT_TRUE(p.tween->isPlaying());
  EXPECT_FALSE(p.trigger->enabled());  // nothing is met while sweeping
  Stop* stop = p.arrow->GetComponent<Stop>();
  // The two stop classes expose the same action under different operation names.
  if constexpr (std::is_same_v<Stop, claimed_stop>)
    CallOperation(stop, "stoper");
  else
    CallOperation(stop, "stop_click");
  EXPECT_TRUE(p.tween->isPaused());
  // Placed by hand once the tween is paused, so the segment does not depend on how far the sweep
  // had come.
  p.arrow->transform()->SetLocalPosition({x, 0, 0});
  tw.StepFrames(3);
}

struct MultiplierPanelTest : ::testing::Test {
  test::TestWorld tw;
  int cash() { return PlayerInventory::Instance->GetCash(); }
};

TEST_F(MultiplierPanelTest, menu_panel_pays_200_for_every_segment_after_the_video) {
  for (float x : {-2.0f, 0.0f, 2.0f}) {
    SCOPED_TRACE(x);
    Panel p = BuildPanel<reward_triger, claimed_stop>();
    const int before = cash();
    // The sign of x picks the segment: -2 is "2", 0 is "3" and 2 is "4".
    const std::string name = x < 0 ? "2" : x > 0 ? "4" : "3";
    StopAt<claimed_stop>(tw, p, x);
    EXPECT_TRUE(p.highlight(name)->activeSelf());
    EXPECT_EQ(cash(), before);  // paid by the video only
    tw.StepSeconds(0.6f);       // the video plays to the end
    EXPECT_EQ(cash(), before + 200);
    EXPECT_TRUE(p.panel->activeSelf());
    // Together with the 0.6 s above this passes the closing delay of about half a second that
    // follows the reward.
    tw.StepSeconds(0.55f);
    EXPECT_FALSE(p.panel->activeSelf());
    // Panels are built one after another here, and the shared instance must point to the latest
    // one.
    EXPECT_EQ(reward_triger::instance.get(), p.arrow->GetComponent<reward_triger>());
    Destroy(p.panel.get());
  }
}

TEST_F(MultiplierPanelTest, result_panel_multiplies_the_earned_cash_by_the_segment) {
  struct Case {
    float x;
    int times;
  };
  for (const Case& c : {Case{-2, 2}, Case{0, 3}, Case{2, 4}}) {
    SCOPED_TRACE(c.times);
    GameObject* result;
    {
      World::ConstructionScope scope;
      result = GameObject::Create("GameplayController");
      result->AddComponent<MiniGameController>()->EndingCashText =
          GameObject::Create("EndingCash", result->transform())->AddComponent<Text>();
    }
    Panel p = BuildPanel<spin_reward_claim, stop_clicked>();
    MiniGameController::Instance->EndingCash = 150;
    const int before = cash();
    StopAt<stop_clicked>(tw, p, c.x);
    tw.StepSeconds(0.6f);
    // The earned 150 is replaced by the product, 450 for segment "3", and the whole product is
    // added to the cash below.
    EXPECT_EQ(MiniGameController::Instance->EndingCash, 150 * c.times);
    EXPECT_EQ(MiniGameController::Instance->EndingCashText->text, std::to_string(150 * c.times));
    EXPECT_EQ(cash(), before + 150 * c.times);
    tw.StepSeconds(0.55f);
    EXPECT_FALSE(p.panel->activeSelf());
    Destroy(p.panel.get());
    // Controller and panel are both removed and a frame stepped, so the next pass starts with its
    // own controller as the shared instance.
    Destroy(result);
    tw.StepFrames(1);
  }
}

TEST_F(MultiplierPanelTest, a_declined_video_pays_nothing_and_leaves_the_segment_lit) {
  Panel p = BuildPanel<reward_triger, claimed_stop>();
  // Set before the stop, because touching the segment is what asks for the video.
  tw.ads().settings.rewarded = RewardedOutcome::Close;
  StopAt<claimed_stop>(tw, p, 0);
  // Well past the 1.15 s in which a watched video would have paid and closed the panel.
  tw.StepSeconds(2);
  EXPECT_EQ(cash(), 0);
  EXPECT_TRUE(p.panel->activeSelf());
  EXPECT_TRUE(p.highlight("3")->activeSelf());
}

TEST_F(MultiplierPanelTest,
       a_gap_closes_the_menu_panel_at_once_and_the_result_panel_after_half_a_second) {
  Panel menu = BuildPanel<reward_triger, claimed_stop>();
  // Taken before both panels run, so one comparison at the end covers both gaps.
  const int requests = tw.ads().rewardedRequests;
  StopAt<claimed_stop>(tw, menu, -1);
  EXPECT_FALSE(menu.panel->activeSelf());
  Destroy(menu.panel.get());

  Panel result = BuildPanel<spin_reward_claim, stop_clicked>();
  StopAt<stop_clicked>(tw, result, 1);
  EXPECT_TRUE(result.panel->activeSelf());
  tw.StepSeconds(0.55f);
  EXPECT_FALSE(result.panel->activeSelf());
  EXPECT_EQ(tw.ads().rewardedRequests, requests);  // no video for a gap
}

TEST_F(MultiplierPanelTest, a_reopened_panel_sweeps_again_with_the_trigger_off_and_no_segment_lit) {
  Panel p = BuildPanel<reward_triger, claimed_stop>();
  StopAt<claimed_stop>(tw, p, 2);
  tw.StepSeconds(1.2f);
  ASSERT_FALSE(p.panel->activeSelf());
  // The first visit has already paid, so the second is measured from here.
  const int paid = cash();
  p.panel->SetActive(true);
  // Checked before any frame runs: reopening itself must put out the old light.
  EXPECT_FALSE(p.highlight("4")->activeSelf());
  StopAt<claimed_stop>(tw, p, -2);  // checks the sweep runs and the trigger is off
  EXPECT_TRUE(p.highlight("2")->activeSelf());
  tw.StepSeconds(1.2f);
  EXPECT_EQ(cash(), paid + 200);
  EXPECT_FALSE(p.panel->activeSelf());
}

TEST_F(MultiplierPanelTest, without_an_ad_manager_the_segment_lights_and_nothing_else_happens) {
  Panel p = BuildPanel<reward_triger, claimed_stop>();
  Destroy(AdManager::Instance->gameObject);
  tw.StepFrames(1);
  // Reopens the panel with the manager gone, then clears the handler reference, so the claim has
  // nothing to ask for a video.
  p.panel->SetActive(false);
  p.panel->SetActive(true);
  p.arrow->GetComponent<reward_triger>()->handler = nullptr;
  StopAt<claimed_stop>(tw, p, 0);
  EXPECT_TRUE(p.highlight("3")->activeSelf());
  tw.StepSeconds(2);
  EXPECT_TRUE(p.panel->activeSelf());
  EXPECT_EQ(cash(), 0);
}

}  // namespace
}  // namespace tv
