/*
 * Crashes the car and checks what each counted hit does to the health bar, the car's bodies and
 * drag, the drift score and the level timers. One test drives into a real wall to show that the
 * sensor reports hits; the others that need damage call GotHit directly. A counted hit takes one
 * share of the bar, a fifth at first and a tenth after a repair, and starts two seconds in which
 * further hits are free. When the bar runs out the car is wrecked, and the repair panel follows a
 * second later. From there a test repairs the car or gives up.
 */
#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/ScoreManager.h"
#include "tests/game/driving/DrivingRig.h"

namespace tv {
namespace {

// Counts what touches the crash sensor, so a test knows a second hit really happened.
class HitCounter : public MonoBehaviour {
  TV_CLASS(HitCounter, MonoBehaviour)
 public:
  static void Reflect(Reflector<HitCounter>&) {}
  int hits = 0;
  // Counts the start of a contact, not its duration, so a car resting against a wall adds one hit.
  // A second hit needs the car to part from the wall and touch it again.
  void OnCollisionEnter(const Collision&) override { ++hits; }
};

struct HealthManagerTest : ::testing::Test {
  test::DrivingRig rig;
  void SetUp() override { rig.Start(); }
  float Fill() const { return rig.bar->fillAmount(); }
  // A counted crash, then the grace time runs out.
  void CrashAndWait() {
    // Skips the physics and reports the hit straight to the health manager. The 2.1 s wait just
    // exceeds the two-second grace time, so the next call counts again.
    rig.health->GotHit();
    rig.Seconds(2.1f);
  }
};

TEST_F(HealthManagerTest,
       driving_into_a_wall_costs_a_fifth_and_a_second_hit_within_two_seconds_is_free) {
  GameObject* wall = GameObject::Create("Wall");
  // The wall stands from 0 to 3 m high, so it meets the sensor band at 0.7 to 1.2 m. Its near face
  // is at z = 24.5.
  wall->transform()->SetPosition({0, 1.5f, 25});
  wall->AddComponent<BoxCollider>()->SetSize({20, 3, 1});
  // The counter sits on the sensor object itself, so it sees the same contacts as the component
  // that reports crashes.
  auto* counter = rig.sensor->AddComponent<HitCounter>();
  EXPECT_EQ(rig.health->CurrentCarHealthPoints, 5);

  rig.car->gasInput = 1;
  rig.Seconds(0.5f);
  EXPECT_FLOAT_EQ(Fill(), 1);  // rolling on the ground costs nothing
  for (int i = 0; i < 400 && counter->hits == 0; ++i) rig.Steps(1);
  ASSERT_EQ(counter->hits, 1);
  EXPECT_NEAR(Fill(), 0.8f, 1e-5f);
  EXPECT_EQ(rig.barAnim->GetTriggerCount("Red"), 1);
  // The logged ratio is the share one crash costs: 1 / 5 points = 0.2.
  EXPECT_TRUE(rig.tw.logs().Contains("Health ratio: 0.2"));

  // Half a second later it is back a few metres and rams the wall again, inside the grace time.
  rig.Seconds(0.5f);
  Transform* t = rig.carObject->transform();
  // Three metres at 30 km/h, about 8.3 m/s, take roughly 0.36 s. With the half second already
  // gone, the second hit falls near 0.9 s, well inside the two seconds.
  t->SetPosition(t->position() - Vector3(0, 0, 3));
  rig.Moving(30);
  // Moving sets the gas to 0, so the pedal has to be pressed after it.
  rig.car->gasInput = 1;
  for (int i = 0; i < 50 && counter->hits < 2; ++i) rig.Steps(1);
  ASSERT_GE(counter->hits, 2);
  EXPECT_NEAR(Fill(), 0.8f, 1e-5f);
}

// Four counted crashes leave 0.2 of the bar and the car intact; the fifth wrecks it.
TEST_F(HealthManagerTest, five_crashes_apart_empty_the_bar_and_wreck_the_car) {
  for (float expected : {0.8f, 0.6f, 0.4f, 0.2f}) {
    CrashAndWait();
    EXPECT_NEAR(Fill(), expected, 1e-5f);
    EXPECT_FALSE(rig.health->GameOverFlash->activeSelf());
  }
  rig.health->GotHit();
  // A small bound instead of an exact 0, because subtracting a fifth five times in floating point
  // need not land on zero.
  EXPECT_LE(Fill(), 0.05f);
  EXPECT_TRUE(rig.health->OnTimeRepair);
  EXPECT_TRUE(rig.health->GameOverFlash->activeSelf());
  EXPECT_FLOAT_EQ(rig.rb->drag(), 5.5f);
  EXPECT_TRUE(rig.bodies->DamagedBody->activeSelf());
  EXPECT_FALSE(rig.bodies->NormalBody->activeSelf());
  EXPECT_TRUE(rig.tw.logs().Contains("Repair"));
  EXPECT_TRUE(rig.tw.logs().Contains("CurrentCarHealthPoints5"));
  EXPECT_TRUE(rig.car->canControl);  // a heavy car, still the player's

  // The checks at 0.9 s and 1.1 s bracket the one-second delay before the repair panel.
  rig.Seconds(0.9f);
  EXPECT_FALSE(rig.health->RepairPanel->activeSelf());
  rig.Seconds(0.2f);
  EXPECT_TRUE(rig.health->RepairPanel->activeSelf());

  // Later crashes lower the empty bar but never wreck it twice.
  rig.tw.logs().Clear();
  // By now 3.1 s have passed since the wrecking crash, so the next hit is past the grace time and
  // does count. The log was cleared first, so the earlier "Repair" line cannot be mistaken for a
  // second wreck.
  rig.Seconds(2);
  rig.health->GotHit();
  EXPECT_FLOAT_EQ(Fill(), 0);
  EXPECT_FALSE(rig.tw.logs().Contains("Repair"));
}

TEST_F(HealthManagerTest, a_landing_from_a_jump_costs_nothing) {
  auto* counter = rig.sensor->AddComponent<HitCounter>();
  Transform* t = rig.carObject->transform();
  t->SetPosition(t->position() + Vector3(0, 2.5f, 0));
  rig.Moving(60);
  // Moving replaces the whole velocity, so the 4 m/s downward has to be added after it.
  rig.rb->SetVelocity(rig.rb->velocity() + Vector3(0, -4, 0));
  // The second counter is a control: it proves the landing was hard enough to hit the chassis,
  // which gives the sensor's zero its meaning.
  auto* chassis = rig.carObject->AddComponent<HitCounter>();
  rig.Seconds(2);
  EXPECT_GE(chassis->hits, 1);  // the landing bottomed out: a sensor on the chassis would count it
  EXPECT_EQ(counter->hits, 0);
  EXPECT_FLOAT_EQ(Fill(), 1);
}

// The hits fall at 0, 1 and 2.1 s. The third is only 1.1 s after the ignored one yet still counts,
// so a free hit does not restart the grace time.
TEST_F(HealthManagerTest, two_crashes_a_second_apart_count_once) {
  rig.health->GotHit();
  rig.Seconds(1);
  rig.health->GotHit();
  EXPECT_NEAR(Fill(), 0.8f, 1e-5f);
  rig.Seconds(1.1f);
  rig.health->GotHit();
  EXPECT_NEAR(Fill(), 0.6f, 1e-5f);
}

struct PenaltyCase {
  float kmh;
  bool driftLost;
};

class CrashSpeed : public HealthManagerTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(CrashSpeed, a_crash_above_80_kmh_wipes_the_drift_in_progress) {
  auto* score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
  score->ScoreCounter = 500;
  score->ScoreMultiplier = 3;
  // The car reads its speed from the body at the start of its physics step.
  rig.rb->SetVelocity(rig.carObject->transform()->forward() * (GetParam().kmh / 3.6f));
  rig.Steps(1);
  ASSERT_NEAR(rig.car->speed(), GetParam().kmh, 0.01f);
  // Converting 80 km/h to m/s and back can round slightly above 80, which would turn this into the
  // penalty case. The assertion makes such a rounding error visible.
  if (GetParam().kmh == 80) {
    ASSERT_LE(rig.car->speed(), 80.0f);
  }
  rig.health->GotHit();
  EXPECT_NEAR(Fill(), 0.8f, 1e-5f);  // the bar drops either way
  EXPECT_EQ(score->ScoreCounter, GetParam().driftLost ? 0 : 500);
  EXPECT_EQ(score->ScoreMultiplier, GetParam().driftLost ? 1 : 3);
  EXPECT_EQ(score->DriftPenalty, GetParam().driftLost);
}

// The two speeds sit on either side of the limit: exactly 80 keeps the drift and 81 loses it.
INSTANTIATE_TEST_SUITE_P(Speed, CrashSpeed,
                         ::testing::Values(PenaltyCase{81, true}, PenaltyCase{80, false}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores. The cast
                           // gives "81", where to_string on the float would give "81.000000" with
                           // a dot.
                           return "kmh_" + std::to_string(static_cast<int>(info.param.kmh));
                         });

struct CountDownCase {
  int mode;
  bool timerHeld;
};

class WreckedInMode : public HealthManagerTest,
                      public ::testing::WithParamInterface<CountDownCase> {};

// The count-down stops in both modes, but StopNormalGameTime is set only in mode 2. The fifth
// CrashAndWait outlasts the panel's one-second delay, so the panel is already open after the loop.
TEST_P(WreckedInMode, the_repair_panel_holds_the_count_down_and_in_the_open_world_the_timer) {
  PlayerPrefs::SetInt("Mode", GetParam().mode);
  auto* countDown = GameObject::Create("AutoAdWithSpin")->AddComponent<AutoAdWithSpin>();
  rig.Steps(1);
  ASSERT_TRUE(countDown->SpinTimerIsRuning);
  for (int i = 0; i < 5; ++i) CrashAndWait();
  ASSERT_TRUE(rig.health->RepairPanel->activeSelf());
  EXPECT_FALSE(countDown->SpinTimerIsRuning);
  EXPECT_EQ(countDown->StopNormalGameTime, GetParam().timerHeld);
  // Comparing the remaining time across three seconds shows that the count-down really stands
  // still, beyond its flag being off.
  const float left = countDown->SpinTimeRemaining;
  rig.Seconds(3);
  EXPECT_FLOAT_EQ(countDown->SpinTimeRemaining, left);

  rig.health->RepairOnAdd();
  EXPECT_TRUE(countDown->SpinTimerIsRuning);
  EXPECT_FALSE(countDown->StopNormalGameTime);
  EXPECT_FLOAT_EQ(Fill(), 1);  // no ad manager in this scene: the repair still happens
}

INSTANTIATE_TEST_SUITE_P(Mode, WreckedInMode,
                         ::testing::Values(CountDownCase{1, false}, CountDownCase{2, true}),
                         [](const auto& info) {
                           return "mode_" + std::to_string(info.param.mode);
                         });

struct RepairCase {
  int cash;
  bool repaired;
};

// 499 and 500 lie on either side of the price. A paid repair leaves 0 cash and a full bar, while a
// refused one leaves the wreck, the drag and the panel as they were.
class RepairForCash : public HealthManagerTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RepairForCash, repair_costs_500_or_shows_the_notice_for_a_second) {
  for (int i = 0; i < 5; ++i) CrashAndWait();
  ASSERT_TRUE(rig.health->RepairPanel->activeSelf());
  rig.SetCash(GetParam().cash);

  rig.health->RepairOnCash();
  if (GetParam().repaired) {
    EXPECT_EQ(rig.inventory->GetCash(), 0);
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_EQ(rig.health->CurrentCarHealthPoints, 10);
    EXPECT_FALSE(rig.health->RepairPanel->activeSelf());
    EXPECT_FALSE(rig.health->OnTimeRepair);
    EXPECT_FLOAT_EQ(rig.rb->drag(), 0.05f);
    EXPECT_TRUE(rig.bodies->NormalBody->activeSelf());
    EXPECT_TRUE(rig.health->GameOverFlash->activeSelf());  // only the result screen hides it
    EXPECT_FALSE(rig.health->NotEnough->activeSelf());
  } else {
    EXPECT_EQ(rig.inventory->GetCash(), 499);
    EXPECT_TRUE(rig.health->NotEnough->activeSelf());
    EXPECT_TRUE(rig.health->RepairPanel->activeSelf());
    EXPECT_TRUE(rig.bodies->DamagedBody->activeSelf());
    EXPECT_FLOAT_EQ(rig.rb->drag(), 5.5f);
    rig.Seconds(1.1f);
    EXPECT_FALSE(rig.health->NotEnough->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Cash, RepairForCash,
                         ::testing::Values(RepairCase{499, false}, RepairCase{500, true}),
                         [](const auto& info) {
                           return "cash_" + std::to_string(info.param.cash);
                         });

TEST_F(HealthManagerTest, a_repaired_car_takes_ten_crashes) {
  for (int i = 0; i < 5; ++i) CrashAndWait();
  rig.health->RepairAfterAdd();
  rig.Seconds(2.1f);
  for (int i = 0; i < 9; ++i) CrashAndWait();
  EXPECT_NEAR(Fill(), 0.1f, 1e-4f);
  EXPECT_FALSE(rig.health->OnTimeRepair);
  EXPECT_TRUE(rig.bodies->NormalBody->activeSelf());
  rig.health->GotHit();
  EXPECT_TRUE(rig.health->OnTimeRepair);
  EXPECT_TRUE(rig.bodies->DamagedBody->activeSelf());
}

// Two crashes leave 0.6. The respawns give back 0.2 each, to 0.8 and then 1, and the third has no
// room left and stays at 1.
TEST_F(HealthManagerTest, respawn_adds_one_share_and_never_overfills) {
  CrashAndWait();
  CrashAndWait();
  rig.health->Respawn();
  EXPECT_NEAR(Fill(), 0.8f, 1e-5f);
  rig.health->Respawn();
  rig.health->Respawn();
  EXPECT_FLOAT_EQ(Fill(), 1);
}

// Giving up closes the repair panel, and the fail panel opens between 0.9 and 1.1 s later.
TEST_F(HealthManagerTest, giving_up_shows_the_fail_panel_a_second_later) {
  for (int i = 0; i < 5; ++i) CrashAndWait();
  rig.health->DamageFail();
  rig.Seconds(0.9f);
  EXPECT_FALSE(rig.health->failPanel->activeSelf());
  rig.Seconds(0.2f);
  EXPECT_TRUE(rig.health->failPanel->activeSelf());
  EXPECT_FALSE(rig.health->RepairPanel->activeSelf());
}

}  // namespace
}  // namespace tv
