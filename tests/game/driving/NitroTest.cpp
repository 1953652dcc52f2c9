/*
 * Follows a nitro charge from the stock in PlayerPrefs through a burn to the HUD, checking the
 * car's boost input, the screen effects and the gauge on the way. Boost starts a burn if there is
 * a charge and enough in the car's reservoir; the gauge step ends it below 5 percent, switches the
 * effects off and takes the charge. OneShot and NosRuning mark a burn in progress, and several
 * tests set or watch them directly. Watching a rewarded video to the end adds two charges. The
 * fixture shares one nitro button between the drive panel, the stock HUD and the gameplay
 * controller, so all three see the same state.
 */
#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/driving/DriveButton.h"
#include "game/driving/DriveButtons.h"
#include "game/driving/nosController.h"
#include "game/gameplay/MiniGameController.h"
#include "game/monetisation/AdManager.h"
#include "platform/ads/AdSimulator.h"
#include "platform/packages/PostProcessing.h"
#include "tests/game/driving/DrivingRig.h"

namespace tv {
namespace {

// The drive panel's gas and nitro buttons, the nitro stock HUD, the gameplay controller whose
// frame runs the gauge, a camera with its post-processing and one nitro trail.
struct NitroTest : ::testing::Test {
  test::DrivingRig rig;
  DriveButton* gas = nullptr;
  DriveButton* nitro = nullptr;
  nosController* nc = nullptr;
  MiniGameController* mgc = nullptr;
  Button* nosClick = nullptr;
  PostProcessing* post = nullptr;
  TrailRenderer* trail = nullptr;

  void SetUp() override {
    {
      World::ConstructionScope scope;
      GameObject::Create("AdManager")->AddComponent<AdManager>();
      GameObject* panel = GameObject::Create("DrivePanel");
      auto* drive = panel->AddComponent<DriveButtons>();
      gas = GameObject::Create("Gas", panel->transform())->AddComponent<DriveButton>();
      GameObject* nosObject = GameObject::Create("Nitro", panel->transform());
      // The clickable Button and the DriveButton sit on one object: the HUD greys it out through
      // the first, and the drive panel reads presses through the second.
      nosClick = nosObject->AddComponent<Button>();
      nitro = nosObject->AddComponent<DriveButton>();
      nitro->Nos = true;
      drive->gasButton = gas;
      drive->NOSButton = nitro;

      GameObject* camObject = GameObject::Create("Camera");
      auto* cam = camObject->AddComponent<Camera>();
      post = camObject->AddComponent<PostProcessing>();
      // The post-processing, the wind effect and the trail all start switched off, so finding them
      // on later shows that a burn did it.
      post->SetEnabled(false);

      GameObject* hud = GameObject::Create("NitroHud");
      nc = hud->AddComponent<nosController>();
      nc->gasBtn = gas;
      nc->nosBtn = nitro;
      nc->Cam = cam;
      nc->WindEffect = test::DrivingRig::Hidden("WindEffect", hud);
      nc->nos = nosClick;
      nc->adbtn = test::DrivingRig::Hidden("NitroVideo", hud);
      nc->nosvalue = GameObject::Create("NitroCount", hud->transform())->AddComponent<Text>();

      GameObject* trailObject = GameObject::Create("Trail", rig.carObject->transform());
      // Neither controller is handed this trail; the fixture marks it only by its tag and by its
      // place under the car.
      trailObject->SetTag("trials");
      trail = trailObject->AddComponent<TrailRenderer>();
      trail->emitting = false;

      mgc = GameObject::Create("MiniGameController")->AddComponent<MiniGameController>();
      mgc->nitroButton = nitro;
      mgc->FillableNitro =
          GameObject::Create("NitroGauge", hud->transform())->AddComponent<Image>();
    }
    rig.Start();
    mgc->carController = rig.car;
  }
  // The gauge shows the reservoir as a fraction, so 100 in the car reads 1 here.
  float Gauge() const { return mgc->FillableNitro->fillAmount(); }
};

// Walks one charge through its whole life: ready, burning, spent, and replaced by a video. The gas
// button is never pressed, so the launch comes from the burn alone.
TEST_F(NitroTest, a_fresh_install_has_one_charge_and_a_burn_boosts_until_the_reservoir_is_drained) {
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 1);
  EXPECT_EQ(nc->nosvalue->text, "1");
  EXPECT_TRUE(nosClick->interactable);
  EXPECT_FALSE(nc->adbtn->activeSelf());
  EXPECT_FLOAT_EQ(Gauge(), 1);

  nc->Boost();
  rig.Seconds(0.5f);
  EXPECT_TRUE(nitro->NosRuning);
  EXPECT_FLOAT_EQ(rig.car->boostInput, 2.5f);
  EXPECT_TRUE(rig.car->boosting());
  EXPECT_TRUE(post->enabled());
  EXPECT_TRUE(nc->WindEffect->activeSelf());
  EXPECT_TRUE(trail->emitting);
  const float early = rig.car->speed();

  // The burn ends by itself when the reservoir runs low, so the loop watches OneShot instead of a
  // fixed time. The 600-step cap stops it if the burn never ends.
  for (int i = 0; i < 600 && nc->OneShot; ++i) rig.Steps(1);
  ASSERT_FALSE(nc->OneShot);
  EXPECT_LT(Gauge(), 0.05f);
  EXPECT_GT(rig.car->speed(), early + 40);  // a boosted launch, far beyond half a second of gas
  EXPECT_FALSE(nitro->NosRuning);
  EXPECT_FALSE(post->enabled());
  EXPECT_FALSE(nc->WindEffect->activeSelf());
  EXPECT_FALSE(trail->emitting);
  // The charge is taken when the burn ends, not when it starts.
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 0);

  // The HUD needs one more frame to show the empty stock: the button goes grey, the video button
  // appears and the count reads 0.
  rig.Steps(1);
  EXPECT_FALSE(nosClick->interactable);
  EXPECT_TRUE(nc->adbtn->activeSelf());
  EXPECT_EQ(nc->nosvalue->text, "0");
  rig.Seconds(0.5f);
  EXPECT_FLOAT_EQ(rig.car->boostInput, 1);  // released, and a grey button reads 0

  nc->NitroAdd();
  rig.Seconds(0.7f);  // the video plays to the end
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 2);
  EXPECT_TRUE(nosClick->interactable);
  rig.Steps(1);
  EXPECT_FALSE(nc->adbtn->activeSelf());
}

// A held button alone must leave the boost input at 1, the gauge full and the stock untouched.
// Only Boost turns the same press into 2.5, and the input falls back to 1 after the burn though
// the finger has not moved.
TEST_F(NitroTest, holding_the_nitro_button_outside_a_burn_neither_boosts_nor_keeps_a_charge) {
  gas->OnPress(true);
  nitro->OnPress(true);  // a finger on the button, no burn started
  rig.Seconds(2);
  EXPECT_FLOAT_EQ(rig.car->boostInput, 1);
  EXPECT_FALSE(rig.car->boosting());
  EXPECT_FLOAT_EQ(Gauge(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 1);

  // The press starts a burn: now it boosts, and the charge is gone once the burn is over.
  nc->Boost();
  rig.Seconds(0.5f);
  EXPECT_FLOAT_EQ(rig.car->boostInput, 2.5f);
  nc->Boost();  // pressed again mid-burn: still one burn
  for (int i = 0; i < 600 && nc->OneShot; ++i) rig.Steps(1);
  ASSERT_FALSE(nc->OneShot);
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 0);
  rig.Seconds(0.5f);
  EXPECT_FLOAT_EQ(rig.car->boostInput, 1);  // the finger is still on it
}

TEST_F(NitroTest, a_burn_does_not_start_without_a_charge_or_with_a_drained_reservoir) {
  PlayerPrefs::SetInt("nitro", 0);
  nc->Boost();
  rig.Steps(2);
  EXPECT_FALSE(nc->OneShot);
  EXPECT_FALSE(nitro->NosRuning);
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 0);  // never below zero

  PlayerPrefs::SetInt("nitro", 3);
  // The stock of 3 is ample, so the reservoir alone can refuse this burn: 2 of 100 is below the 5
  // percent at which a burn ends. A refused burn costs no charge.
  rig.car->NoS = 2;  // just after a burn, the reservoir barely refilled
  nc->Boost();
  rig.Steps(2);
  EXPECT_FALSE(nc->OneShot);
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 3);
}

TEST_F(NitroTest, a_video_that_is_not_watched_to_the_end_gives_no_nitro) {
  PlayerPrefs::SetInt("nitro", 0);
  rig.tw.ads().settings.rewarded = RewardedOutcome::Close;
  nc->NitroAdd();
  rig.Seconds(1);
  // The request count shows that a video was really asked for, so the empty stock comes from
  // closing it early.
  EXPECT_EQ(rig.tw.ads().rewardedRequests, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 0);
}

// A reservoir level out of 100, and whether the gauge step should end the burn at that level.
struct GaugeCase {
  float reservoir;
  bool burnEnds;
};

class GaugeStep : public NitroTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeStep, between_5_and_20_percent_the_effects_stay_and_below_5_the_burn_ends) {
  PlayerPrefs::SetInt("nitro", 3);
  // Each level runs with the effects on and then off. In the middle band both must come out
  // unchanged, which shows that the step neither starts nor stops effects there.
  for (bool effectsOn : {true, false}) {
    nc->OneShot = true;
    nitro->NosRuning = true;
    nc->WindEffect->SetActive(effectsOn);
    post->SetEnabled(effectsOn);
    trail->emitting = effectsOn;
    rig.car->NoS = GetParam().reservoir;
    // The step is called directly with no physics frame in between, so the reservoir is exactly
    // what was set: 10 reads 0.1 on the gauge and 4 reads 0.04.
    nosController::NitroGaugeStep(rig.car, nitro, mgc->FillableNitro.get(), mgc->trials);
    EXPECT_NEAR(Gauge(), GetParam().reservoir / 100, 1e-6f);
    if (GetParam().burnEnds) {
      EXPECT_FALSE(nc->OneShot);
      EXPECT_FALSE(nitro->NosRuning);
      EXPECT_FALSE(nc->WindEffect->activeSelf());
      EXPECT_FALSE(post->enabled());
      EXPECT_FALSE(trail->emitting);
      // The stock is not reset between the two passes, so it falls from 3 to 2 in the first and to
      // 1 in the second.
      EXPECT_EQ(PlayerPrefs::GetInt("nitro"), effectsOn ? 2 : 1);
    } else {
      EXPECT_TRUE(nc->OneShot);
      EXPECT_TRUE(nitro->NosRuning);
      EXPECT_EQ(nc->WindEffect->activeSelf(), effectsOn);
      EXPECT_EQ(post->enabled(), effectsOn);
      EXPECT_EQ(trail->emitting, effectsOn);
      EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Reservoir, GaugeStep,
                         ::testing::Values(GaugeCase{10, false}, GaugeCase{4, true}),
                         [](const auto& info) {
                           // The cast drops the decimals, because a dot is not allowed in a test
                           // name.
                           return "at_" + std::to_string(static_cast<int>(info.param.reservoir));
                         });

// nosPressed also holds the gas and nosReleased lets it go, taking one charge from 2 to 1. Letting
// go of the DriveButton is a separate event that only has to stop the trail here.
TEST_F(NitroTest, pressing_and_releasing_the_nitro_button_holds_gas_and_takes_a_charge) {
  PlayerPrefs::SetInt("nitro", 2);
  nc->nosPressed();
  EXPECT_TRUE(gas->pressing);
  trail->emitting = true;
  nitro->OnPress(false);  // the finger leaves the nitro button: the trails stop
  EXPECT_FALSE(trail->emitting);
  nc->nosReleased();
  EXPECT_FALSE(gas->pressing);
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 1);

  // With no stock the press leaves the gas alone, and the release must not take the count below 0.
  PlayerPrefs::SetInt("nitro", 0);
  nc->nosPressed();
  EXPECT_FALSE(gas->pressing);
  nc->nosReleased();
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 0);
}

}  // namespace
}  // namespace tv
