/*
 * Places trigger zones that carry the two slow-motion components around a moving car and checks
 * the time scale, the car camera and the drift score during and after the slow moment. The fixture
 * builds the score counter, the camera and both sets of camera points before the rig starts.
 * PassAt then sets the car's speed and creates the zone, and the test steps the physics once so
 * that the car enters it. Durations are stepped in real seconds, because the time scale is the
 * very thing that changes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"
#include "game/driving/SlowMoHandler.h"
#include "game/driving/SlowMoTrigger.h"
#include "game/driving/slowmoObjects.h"
#include "game/gameplay/ScoreManager.h"
#include "platform/vehicle/CarCamera.h"
#include "tests/game/driving/DrivingRig.h"

namespace tv {
namespace {

// The car camera on its "KrovCam" object, the drift counter, and camera points of both kinds.
struct SlowMotionTest : ::testing::Test {
  test::DrivingRig rig;
  ScoreManager* score = nullptr;
  GameObject* camObject = nullptr;
  CarCamera* carCam = nullptr;

  void SetUp() override {
    {
      World::ConstructionScope scope;
      score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
      camObject = GameObject::Create("CarCamera");
      camObject->SetTag("KrovCam");
      carCam = camObject->AddComponent<CarCamera>();
      carCam->SetTarget(rig.car);
      auto* points = GameObject::Create("SlowMoPoints")->AddComponent<slowmoObjects>();
      for (int i = 0; i < 2; ++i) {
        GameObject* p = GameObject::Create("Point" + std::to_string(i));
        // The two values of i give x = -5 and x = 5 at height 4 and z = 30. The first test repeats
        // these positions to work out which point the trigger picked, so they must change
        // together.
        p->transform()->SetPosition({i * 10.0f - 5, 4, 30});
        points->slowmo.emplace_back(p);
        // These points are only tagged and stay out of the slowmo list above. The handler test
        // expects two entries in SlowMoCams, so the number made here and that check belong
        // together.
        GameObject* h = GameObject::Create("HandlerPoint" + std::to_string(i));
        h->SetTag("SlowMoCam");
        h->transform()->SetPosition({i * 6.0f - 3, 3, 20});
      }
    }
    rig.Start();
    // The switch is on by default, so a test that wants no slow motion has to turn it off itself
    // after SetUp.
    rig.inventory->SetSlowMo(1);
  }

  // The car moves at exactly `kmh` when a trigger appears around it; the next step enters it.
  template <class T>
  T* PassAt(float kmh) {
    // Velocity is in metres a second: 80 km/h becomes 80 / 3.6, about 22.2, along the direction
    // the car faces.
    rig.rb->SetVelocity(rig.carObject->transform()->forward() * (kmh / 3.6f));
    World::ConstructionScope scope;
    GameObject* t = GameObject::Create("SlowMoZone");
    // The box is centred one unit above the car's position and measures 6 x 3 x 8, so it overlaps
    // the car at once and no approach has to be driven.
    t->transform()->SetPosition(rig.carObject->transform()->position() + Vector3(0, 1, 0));
    auto* box = t->AddComponent<BoxCollider>();
    box->SetSize({6, 3, 8});
    box->SetIsTrigger(true);
    return t->AddComponent<T>();
  }
  // Real-time seconds in 60 frames a second, whatever the time scale.
  void Real(float s) { rig.tw.StepSeconds(s, 1.0f / 60.0f); }
};

TEST_F(SlowMotionTest,
       a_fast_drift_slows_the_game_for_0_3_real_seconds_and_raises_the_multiplier_once) {
  score->isDrifting = true;  // no car watched: the flag stays as set
  auto* zone = PassAt<SlowMoTrigger>(80);
  rig.car->gasInput = 1;
  rig.Steps(1);
  ASSERT_FLOAT_EQ(Time::timeScale, 0.1f);
  EXPECT_TRUE(rig.tw.logs().Contains("EnterFromSlomo"));
  EXPECT_FALSE(carCam->enabled());
  EXPECT_TRUE(zone->isStartLerping);
  EXPECT_EQ(zone->followCam.get(), camObject);
  const Vector3 before = camObject->transform()->position();
  Real(0.1f);
  // The pick is random, so the expected point is read back from RandomPick. The camera only has to
  // be nearer to it after 0.1 s, not there yet.
  const Vector3 target = zone->RandomPick == 0 ? Vector3(-5, 4, 30) : Vector3(5, 4, 30);
  EXPECT_LT(Distance(camObject->transform()->position(), target), Distance(before, target));

  // 0.1 + 0.15 = 0.25 real seconds is still inside the 0.3, and the next 0.1 makes 0.35, just past
  // it. At a scale of 0.1 only about 0.03 game seconds go by, so a wait counted in game time would
  // fail here.
  Real(0.15f);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
  Real(0.1f);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(carCam->enabled());
  EXPECT_FALSE(zone->isStartLerping);
  EXPECT_EQ(score->ScoreMultiplier, 2);
  // The delayed call by name only makes the routine: no second raise.
  Real(2);
  EXPECT_EQ(score->ScoreMultiplier, 2);
}

// Each row of the suite breaks one condition, speed, drift or switch, and keeps the other two
// fulfilled, so a failure points at a single check.
struct PassCase {
  const char* name;
  float kmh;
  bool drifting;
  int slowMoSwitch;
};

class NoSlowMotion : public SlowMotionTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(NoSlowMotion, a_pass_that_misses_a_condition_changes_nothing) {
  rig.inventory->SetSlowMo(GetParam().slowMoSwitch);
  score->isDrifting = GetParam().drifting;
  PassAt<SlowMoTrigger>(GetParam().kmh);
  rig.Steps(1);
  ASSERT_NEAR(rig.car->speed(), GetParam().kmh, 0.01f);
  // The tolerance above would let 70.005 through, which is already over the limit. For the row at
  // 70 this bound demands 70 or less; for the rows at 85 it is simply 85.
  ASSERT_LE(rig.car->speed(), std::max(GetParam().kmh, 70.0f));
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(carCam->enabled());
  EXPECT_FALSE(rig.tw.logs().Contains("EnterFromSlomo"));
  Real(1);
  EXPECT_EQ(score->ScoreMultiplier, 1);
}

INSTANTIATE_TEST_SUITE_P(Passes, NoSlowMotion,
                         ::testing::Values(PassCase{"at_70_exactly", 70, true, 1},
                                           PassCase{"not_drifting", 85, false, 1},
                                           PassCase{"switched_off", 85, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlowMotionTest, any_pass_above_45_through_a_handler_is_a_two_real_second_moment) {
  // isDrifting is left alone and a running score is put in place, to show that the handler needs
  // no drift and touches neither the counter nor the multiplier.
  score->ScoreCounter = 300;
  auto* zone = PassAt<SlowMoHandler>(50);
  rig.Steps(1);
  ASSERT_FLOAT_EQ(Time::timeScale, 0.1f);
  EXPECT_FALSE(carCam->enabled());
  EXPECT_EQ(zone->SlowMoCams.size(), 2u);
  Real(1.9f);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
  Real(0.2f);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(carCam->enabled());
  EXPECT_EQ(score->ScoreMultiplier, 1);
  EXPECT_EQ(score->ScoreCounter, 300);
}

TEST_F(SlowMotionTest, a_handler_pass_at_45_is_too_slow) {
  PassAt<SlowMoHandler>(45);
  rig.Steps(1);
  // The limit itself must not count as above 45, so the speed is first shown not to have crept
  // over it.
  ASSERT_LE(rig.car->speed(), 45);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace tv
