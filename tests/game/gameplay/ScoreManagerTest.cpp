/*
 * Drives the drift scorer frame by frame with a car whose velocity is staged, then once with a car
 * driven through its own inputs. Points gather in a running counter while the car slides, and a
 * stop of about three seconds multiplies that counter into the total and clears it. The fixture
 * tests depend on order: the speed is staged and stepped first, the scorer is given its car next,
 * and the velocity is applied again before each frame. Frame counts stand for time at 60 frames a
 * second, so 170 and 185 frames fall on either side of the three-second limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ScenesController.h"
#include "game/gameplay/ScoreManager.h"
#include "game/gameplay/SharedObject.h"
#include "platform/vehicle/CarController.h"
#include "tests/game/gameplay/GameplayRig.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// A car whose motion the test sets every frame: no gravity, no drag, no wheels, so the
// controller reports exactly the speed it is given.
struct StagedCar {
  GameObject* go;
  Rigidbody* body;
  CarController* controller;
  // In metres per second. Frames() writes it to the body before each step, so whatever the physics
  // did to the speed in one frame does not carry into the next.
  Vector3 velocity{0, 0, 0};
};

struct ScoreManagerTest : ::testing::Test {
  test::TestWorld tw;
  StagedCar car{};
  ScoreManager* score = nullptr;
  GameObject* bg = nullptr;
  Text *scoreText = nullptr, *totalText = nullptr, *multiplierText = nullptr;
  Animator *totalPulse = nullptr, *multiplierPulse = nullptr;
  GameObject* multiplierImage = nullptr;

  void SetUp() override {
    World::ConstructionScope scope;
    car.go = GameObject::Create("Car");
    car.body = car.go->AddComponent<Rigidbody>();
    car.body->SetUseGravity(false);
    car.body->SetMass(1200);
    car.go->AddComponent<BoxCollider>();
    car.controller = car.go->AddComponent<CarController>();
    car.controller->airDrag = 0;
    car.controller->rollingResistance = 0;
    GameObject* s = GameObject::Create("ScoreManager");
    score = s->AddComponent<ScoreManager>();
    bg = GameObject::Create("BG");
    // Starts hidden, so a test that finds it active knows that scoring switched it on. The
    // multiplier image below starts hidden for the same reason.
    bg->SetActive(false);
    scoreText = GameObject::Create("Drift")->AddComponent<Text>();
    GameObject* total = GameObject::Create("Total");
    totalText = total->AddComponent<Text>();
    totalPulse = total->AddComponent<Animator>();
    GameObject* mult = GameObject::Create("Multiplier");
    multiplierText = mult->AddComponent<Text>();
    multiplierPulse = mult->AddComponent<Animator>();
    multiplierImage = GameObject::Create("MultiplierImage");
    multiplierImage->SetActive(false);
    score->ScoreText = scoreText;
    score->ScoreBG = bg;
    score->TotalScoreText = totalText;
    score->ScoreMultiplierText = multiplierText;
    score->ScoreMultiplierimage = multiplierImage;
  }

  // Sliding at `angle` degrees off the heading (straight ahead +Z) at `kmh`.
  void Move(float kmh, float angle) {
    // 100.01 km/h is about 27.78 m/s; at 45 degrees that becomes roughly 19.64 on both X and Z, so
    // the travel direction lies halfway between the +Z heading and +X.
    const float ms = kmh / 3.6f, a = angle * 3.14159265f / 180.0f;
    car.velocity = {ms * std::sin(a), 0, ms * std::cos(a)};
  }
  // Steps one frame at a time because the velocity has to be set again before each of them; a
  // single call for n frames would stage only the first.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      car.body->SetVelocity(car.velocity);
      tw.StepFrames(1);
    }
  }
  // Lets the controller read the staged speed before scoring begins.
  void StartScoring() {
    // The scorer has no car during these frames, so they add no points and the frame counts in the
    // tests begin at the assignment below.
    Frames(3);
    score->PlayerCar = car.go;
  }
};

TEST_F(ScoreManagerTest, drift_angle_is_heading_to_travel_on_the_ground_plane) {
  struct Case {
    Vector3 f, v;
    float want;
  };
  // Height is dropped before the angle is taken. {0, 9, 0} leaves no ground travel and gives 0
  // instead of 90, and {0, 3, 4} counts as {0, 0, 4}, which is 90 degrees from a +X heading. A
  // zero velocity also gives 0.
  for (Case c : {Case{{0, 0, 1}, {0, 0, 5}, 0}, Case{{0, 0, 1}, {5, 0, 5}, 45},
                 Case{{0, 0, 1}, {0, 0, -5}, 180}, Case{{0, 0, 1}, {0, 9, 0}, 0},  // straight up
                 Case{{0, 0, 1}, {0, 0, 0}, 0}, Case{{1, 0, 0}, {0, 3, 4}, 90}}) {
    EXPECT_NEAR(ScoreManager::DriftAngle(c.f, c.v), c.want, 1e-3f);
  }
}

TEST_F(ScoreManagerTest, sliding_at_45_degrees_and_100_kmh_scores_a_tenth_of_the_speed_a_frame) {
  Move(100.01f, 45);
  StartScoring();
  Frames(120);  // two seconds at 60 frames a second
  // Ten points a frame over 120 frames. The total stays at 0 because the slide has not stopped, so
  // nothing has been banked.
  EXPECT_EQ(score->ScoreCounter, 1200);
  EXPECT_EQ(scoreText->text, "1200 M");
  EXPECT_TRUE(bg->activeSelf());
  EXPECT_TRUE(score->isDrifting);
  EXPECT_FALSE(score->StartCounterTimeout);
  EXPECT_EQ(multiplierText->text, "");
  EXPECT_FALSE(multiplierImage->activeSelf());
  EXPECT_EQ(score->TotalScoreCounter, 0);
}

TEST_F(ScoreManagerTest, no_drift_at_the_angle_limit_below_the_speed_limit_or_standing_still) {
  struct Case {
    const char* name;
    float kmh, angle;
    bool offsetAtAngle;  // the limit set to exactly this slide's angle
  };
  for (Case c :
       {Case{"angle equal to the limit", 100, 33, true}, Case{"exactly 30 degrees", 100, 30, false},
        Case{"79.9 km/h", 79.9f, 45, false}, Case{"standing still", 0, 0, false}}) {
    SCOPED_TRACE(c.name);
    score->ScoreCounter = 0;
    Move(c.kmh, c.angle);
    // The limit is computed with the scorer's own function from the same velocity, so both sides
    // carry the same rounding and the case tests equality: an angle equal to the limit does not
    // count as a drift.
    if (c.offsetAtAngle)
      score->DriftAngleOffset = ScoreManager::DriftAngle({0, 0, 1}, car.velocity);
    StartScoring();
    Frames(30);
    EXPECT_EQ(score->ScoreCounter, 0);
    EXPECT_FALSE(score->isDrifting);
    EXPECT_TRUE(score->StartCounterTimeout);
    // Detaches the car so the next case can stage its speed without being scored, and puts the
    // limit back to 30 degrees, which the "exactly 30 degrees" case relies on.
    score->PlayerCar = nullptr;
    score->DriftAngleOffset = 30;
  }
}

TEST_F(ScoreManagerTest, banking_after_the_timeout_multiplies_and_resets) {
  StartScoring();
  Move(0, 0);
  // 200 frames are about 3.3 seconds, enough for the timeout to run out with an empty counter.
  // This uses up the first stop, so the banking checked below belongs to a new one.
  Frames(200);  // the first stretch banks nothing (and pulses anyway)
  EXPECT_EQ(score->TotalScoreCounter, 0);

  score->ScoreCounter = 500;
  score->IncreaseMultiplier();
  score->IncreaseMultiplier();
  EXPECT_EQ(score->ScoreMultiplier, 3);
  EXPECT_TRUE(multiplierPulse->GetBool("Scale"));
  // One sliding frame ends the idle stretch, adds 10 points and refreshes the multiplier label.
  // The counter is then set back to 500 so that the banked sum is a round 500 x 3 = 1500.
  Move(100.01f, 45);
  Frames(1);
  ASSERT_EQ(score->ScoreCounter, 510);
  EXPECT_EQ(multiplierText->text, "X3");
  EXPECT_TRUE(multiplierImage->activeSelf());
  score->ScoreCounter = 500;

  Move(0, 0);
  Frames(170);  // under three seconds: nothing banked yet
  EXPECT_EQ(score->TotalScoreCounter, 0);
  EXPECT_FALSE(multiplierPulse->GetBool("Scale"));  // its one-second pulse is over
  // 170 + 15 = 185 frames, about 3.08 seconds since the slide ended, which is just past the limit.
  Frames(15);
  EXPECT_EQ(score->TotalScoreCounter, 1500);
  EXPECT_EQ(totalText->text, "1500");
  EXPECT_EQ(score->ScoreCounter, 0);
  EXPECT_EQ(score->ScoreMultiplier, 1);
  EXPECT_EQ(scoreText->text, "");
  EXPECT_EQ(multiplierText->text, "");
  EXPECT_FALSE(bg->activeSelf());
  EXPECT_TRUE(totalPulse->GetBool("Scale"));
  EXPECT_FALSE(totalPulse->GetBool("DeScale"));
  // The total's pulse lasts one second: Scale goes off and DeScale comes on when it ends.
  tw.StepSeconds(1.05f);
  EXPECT_FALSE(totalPulse->GetBool("Scale"));
  EXPECT_TRUE(totalPulse->GetBool("DeScale"));
  EXPECT_EQ(score->TotalScoreCounter, 1500);  // once per stop
}

TEST_F(ScoreManagerTest, a_short_pause_keeps_adding_to_the_same_drift) {
  Move(100.01f, 45);
  StartScoring();
  Frames(50);
  EXPECT_EQ(score->ScoreCounter, 500);
  // Two seconds is shorter than the timeout, so the 500 points stay in the counter and the next 20
  // sliding frames bring them to 700.
  Move(0, 0);
  Frames(120);  // two seconds off
  Move(100.01f, 45);
  Frames(20);
  EXPECT_EQ(score->ScoreCounter, 700);
  Move(0, 0);
  Frames(185);
  EXPECT_EQ(score->TotalScoreCounter, 700);
}

TEST_F(ScoreManagerTest, a_hard_hit_loses_the_drift_and_blocks_scoring_for_a_second) {
  Move(100.01f, 45);
  StartScoring();
  Frames(50);
  ASSERT_EQ(score->ScoreCounter, 500);
  // Called by its operation name instead of through a real collision, so the moment of the hit is
  // exact.
  CallOperation(score, "DropScore");
  EXPECT_EQ(score->ScoreCounter, 0);
  EXPECT_TRUE(score->DriftPenalty);
  Frames(55);  // still sliding, inside the second
  EXPECT_EQ(score->ScoreCounter, 0);
  EXPECT_FALSE(score->isDrifting);
  // 55 + 10 = 65 frames, about 1.08 seconds after the hit. The penalty has ended and the last few
  // frames of the slide score again, which leaves a small sum well under 100.
  Frames(10);
  EXPECT_FALSE(score->DriftPenalty);
  EXPECT_GT(score->ScoreCounter, 0);
  Move(0, 0);
  Frames(200);
  EXPECT_LT(score->TotalScoreCounter, 100);  // the 500 never reached the total
}

TEST_F(ScoreManagerTest, end_counting_banks_at_once_and_the_frame_does_not_bank_again) {
  Move(100.01f, 45);
  StartScoring();
  Frames(30);
  score->IncreaseMultiplier();
  Frames(1);
  // 30 frames give 300 and one more gives 310. The multiplier does not touch the running counter;
  // it is applied on banking, as 310 x 2 = 620.
  ASSERT_EQ(score->ScoreCounter, 310);
  score->EndCounting();
  EXPECT_EQ(score->TotalScoreCounter, 620);
  EXPECT_EQ(totalText->text, "620");
  EXPECT_EQ(score->ScoreCounter, 0);
  EXPECT_EQ(score->ScoreMultiplier, 1);
  EXPECT_EQ(multiplierText->text, "X2");  // left as it was
  Move(0, 0);
  // Four seconds standing still take the ordinary timeout past its end, and with the counter
  // already empty the total must not move.
  Frames(240);
  EXPECT_EQ(score->TotalScoreCounter, 620);
}

TEST_F(ScoreManagerTest, a_second_counter_removes_itself) {
  GameObject* other = GameObject::Create("Second");
  other->AddComponent<ScoreManager>();
  // The duplicate is looked for after a frame has run, and the one created first must be the
  // survivor.
  tw.StepFrames(1);
  EXPECT_EQ(ScoreManager::instance.get(), score);
  EXPECT_EQ(FindObjectsOfType<ScoreManager>().size(), 1u);
}

// The real car, driven into a real slide on the career spawn.
TEST(ScoreManagerRealCarTest, a_handbrake_slide_of_the_real_car_scores_and_banks) {
  test::TestWorld tw{test::TestWorldOptions{.installGame = true}};
  test::GameplayRig rig;
  PlayerPrefs::SetInt("Mode", 1);
  PlayerPrefs::SetInt("levelNo", 0);
  test::InstallRigScenes(&rig);
  tw.LoadScene("MainGameScene");
  tw.StepFrames(1);
  auto* car = rig.car()->GetComponent<CarController>();
  car->gasInput = 1;
  // Gives the car at most twenty seconds to reach 120 km/h, so a car that cannot get there fails
  // the assertion below instead of hanging the test.
  for (int i = 0; i < 60 * 20 && car->speed() < 120; ++i) tw.StepFrames(1);
  ASSERT_GE(car->speed(), 120);
  EXPECT_EQ(rig.score->ScoreCounter, 0);  // straight driving scores nothing

  car->steerInput = 1;
  car->handbrakeInput = 1;
  int best = 0;
  bool drifted = false;
  // A second and a half of full steering with the handbrake, the throttle still on. The peak is
  // tracked because the counter could be cleared before the loop ends.
  for (int i = 0; i < 90; ++i) {
    tw.StepFrames(1);
    drifted = drifted || rig.score->isDrifting;
    best = std::max(best, rig.score->ScoreCounter);
  }
  EXPECT_TRUE(drifted);
  EXPECT_GT(best, 50);
  car->gasInput = 0;
  car->steerInput = 0;
  car->handbrakeInput = 0;
  car->brakeInput = 1;
  tw.StepSeconds(5);
  // Equality holds when the multiplier is still 1 and no points arrive after the loop, so it also
  // shows that braking out of the slide adds nothing.
  EXPECT_EQ(rig.score->TotalScoreCounter, best);
  EXPECT_EQ(rig.totalText->text, std::to_string(best));
}

}  // namespace
}  // namespace tv
