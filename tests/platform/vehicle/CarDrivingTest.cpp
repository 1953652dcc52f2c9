/*
 * Drives the test car through its inputs in simulated physics and checks speed, position and slide
 * angle against ranges. Each rig is a new world with flat ground and a car that has already
 * settled for 100 steps. A test sets the inputs, usually waits for a starting speed with
 * StepUntil, then changes one thing and measures its effect. Inputs stay in force until changed,
 * and a call to Inputs overwrites gas, brake, steer and handbrake together, in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/platform/vehicle/CarTestRig.h"

namespace tv {
namespace {

// A wall across the road that writes down what hits it.
class WallProbe : public MonoBehaviour {
  TV_CLASS(WallProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<WallProbe>&) {}
  std::vector<Collision> hits;
  // Keeps the whole collision, so that the number of hits, the collider and the relative velocity
  // can be checked after the run.
  void OnCollisionEnter(const Collision& c) override { hits.push_back(c); }
};

TEST(CarDriving, car_stands_on_its_four_wheels) {
  test::CarTestRig rig;
  for (WheelCollider* w : rig.car->wheels()) EXPECT_TRUE(w->isGrounded()) << w->gameObject->name();
  EXPECT_LT(rig.Kmh(), 0.5f);
}

TEST(CarDriving, full_gas_reaches_100_kmh_then_holds_its_top_speed) {
  test::CarTestRig rig;
  rig.Inputs(1, 0, 0, 0);
  float t = 0;
  ASSERT_TRUE(rig.StepUntil(12, [&] {
    // The condition is called once before each step, so t counts one step more than has passed: it
    // is already 0.02 on the first call.
    t += 0.02f;
    return rig.Kmh() >= 100;
  }));
  EXPECT_GT(t, 4.0f);  // a road car, not a rocket
  float top = 0;
  // Thirty seconds, sampled after every step, because the last reading alone would miss an
  // overshoot that had already faded.
  for (int i = 0; i < 1500; ++i) {
    rig.Steps(1);
    top = std::max(top, rig.Kmh());
  }
  EXPECT_NEAR(rig.Kmh(), rig.car->maxspeed, 3.0f);
  EXPECT_LT(top, rig.car->maxspeed + 2.0f);
}

TEST(CarDriving, coasting_slows_on_drag_and_rolling_resistance) {
  test::CarTestRig rig;
  rig.Inputs(1, 0, 0, 0);
  ASSERT_TRUE(rig.StepUntil(12, [&] { return rig.Kmh() >= 100; }));
  rig.Inputs(0, 0, 0, 0);
  rig.Steps(500);  // ten seconds off the gas
  EXPECT_LT(rig.Kmh(), 75.0f);
  // The lower bound tells coasting from braking: the car must still be rolling after the ten
  // seconds.
  EXPECT_GT(rig.Kmh(), 20.0f);
}

TEST(CarDriving, brake_stops_the_car_and_held_at_standstill_reverses) {
  test::CarTestRig rig;
  rig.Inputs(1, 0, 0, 0);
  ASSERT_TRUE(rig.StepUntil(12, [&] { return rig.Kmh() >= 60; }));
  rig.Inputs(0, 1, 0, 0);
  ASSERT_TRUE(rig.StepUntil(4, [&] { return rig.Kmh() < 1; }));
  // The brake is still held for these 3 s, and that is what turns the stop into reversing.
  rig.Steps(150);
  // The dot product with the heading gives a signed speed in m/s, so below -2 means moving
  // backwards at more than 7.2 km/h.
  EXPECT_LT(glm::dot(rig.rb->velocity(), rig.car->transform->forward()), -2.0f);
}

TEST(CarDriving, steering_right_turns_the_car_right) {
  test::CarTestRig rig;
  rig.Inputs(0.5f, 0, 1, 0);
  rig.Steps(150);
  // The car starts out heading along +z, so right is +x, both for where it goes and for where its
  // nose points.
  EXPECT_GT(rig.car->transform->position().x, 2.0f);
  EXPECT_GT(rig.car->transform->forward().x, 0.3f);
}

struct DriftCase {
  BehaviorType preset;
  float steer;  // which way the slide goes
};

class CarDrift : public ::testing::TestWithParam<DriftCase> {};

// From 100 km/h: handbrake and full lock throw the tail out past 30 degrees while still at 80 km/h
// or more; then gas and counter-steer hold the slide for seconds without a spin.
TEST_P(CarDrift, handbrake_slide_passes_30_degrees_and_counter_steer_holds_it) {
  test::CarTestRig rig;
  // Set once the rig exists, so the drive below runs on this preset, while the settling steps ran
  // on the earlier value.
  VehicleSettings::Get().behaviorType = GetParam().preset;
  const float side = GetParam().steer;
  rig.Inputs(1, 0, 0, 0);
  ASSERT_TRUE(rig.StepUntil(12, [&] { return rig.Kmh() >= 100; }));
  rig.Inputs(0, 0, side, 1);
  ASSERT_TRUE(rig.StepUntil(1.5f, [&] { return rig.DriftAngle() > 30; }));
  EXPECT_GE(rig.Kmh(), 80.0f);
  EXPECT_TRUE(rig.car->isSliding());

  // The driver aims at 35 degrees: steer into the slide's turn when it closes, against it when it
  // opens, with the gas down.
  int held = 0;
  float worst = 0;
  for (int i = 0; i < 150; ++i) {
    // In a right-hand slide the travel points left of the nose and the signed angle is negative;
    // on the left both signs flip. Multiplying by -side makes the angle positive in the intended
    // slide either way.
    const float angle = -side * rig.SignedDriftAngle();
    // Steering is proportional to the error and reaches full lock 20 degrees off target. At 45
    // degrees it gives -0.5, half lock against the turn; at 15 degrees it gives 1, full lock into
    // it.
    rig.Inputs(1, 0, side * std::clamp(-0.05f * (angle - 35.0f), -1.0f, 1.0f), 0);
    rig.Steps(1);
    const float a = rig.DriftAngle();
    worst = std::max(worst, a);
    if (a > 20 && a < 70) ++held;
  }
  // Every one of the 150 steps, 3 s, must lie between 20 and 70 degrees; a single step outside
  // fails the test.
  EXPECT_EQ(held, 150) << "slide lost or spun; widest " << worst;
  EXPECT_LT(worst, 90.0f);
  EXPECT_GT(rig.Kmh(), 40.0f);
}

INSTANTIATE_TEST_SUITE_P(Presets, CarDrift,
                         ::testing::Values(DriftCase{BehaviorType::Custom, 1},
                                           DriftCase{BehaviorType::Custom, -1},
                                           DriftCase{BehaviorType::Fun, 1},
                                           DriftCase{BehaviorType::Drift, 1},
                                           DriftCase{BehaviorType::Drift, -1}));

TEST(CarDriving, steering_alone_at_speed_does_not_slide) {
  test::CarTestRig rig;
  rig.Inputs(1, 0, 0, 0);
  ASSERT_TRUE(rig.StepUntil(12, [&] { return rig.Kmh() >= 100; }));
  rig.Inputs(0.3f, 0, 0.5f, 0);
  float worst = 0;
  for (int i = 0; i < 100; ++i) {
    rig.Steps(1);
    worst = std::max(worst, rig.DriftAngle());
  }
  EXPECT_LT(worst, 15.0f);
}

TEST(CarDriving, kinematic_switch_stops_the_car_dead) {
  test::CarTestRig rig;
  rig.Inputs(1, 0, 0, 0);
  ASSERT_TRUE(rig.StepUntil(12, [&] { return rig.Kmh() >= 80; }));
  rig.rb->SetIsKinematic(true);
  // Taken after the switch with the gas still down, so neither the old speed nor the engine may
  // move the car in the next 25 steps.
  const Vector3 at = rig.car->transform->position();
  rig.Steps(25);
  EXPECT_LT(Distance(rig.car->transform->position(), at), 1e-3f);
  EXPECT_LT(rig.Kmh(), 0.1f);
  rig.rb->SetIsKinematic(false);
  rig.Inputs(0, 0, 0, 0);
  rig.Steps(50);
  EXPECT_LT(rig.Kmh(), 3.0f);  // released at rest, not with its old speed
}

TEST(CarDriving, collision_with_a_wall_reports_once_with_the_car_speed) {
  test::CarTestRig rig;
  GameObject* wall = GameObject::Create("Wall");
  // At 3 high and centred at 1.5 the wall stands on the ground, with its near face at z = 39.5.
  wall->transform()->SetPosition({0, 1.5f, 40});
  wall->AddComponent<BoxCollider>()->SetSize({20, 3, 1});
  auto* probe = wall->AddComponent<WallProbe>();
  rig.Inputs(1, 0, 0, 0);
  float before = 0;
  rig.StepUntil(15, [&] {
    // Updated before each step until a hit is recorded, so it ends as the speed going into the
    // step that hit the wall. Reading it afterwards would give the speed left after the crash.
    if (probe->hits.empty()) before = rig.Kmh();
    return !probe->hits.empty();
  });
  rig.Inputs(0, 0, 0, 0);
  // Two more seconds near the wall give a repeated report the chance to show up before the hits
  // are counted.
  rig.Steps(100);
  ASSERT_EQ(probe->hits.size(), 1u);
  EXPECT_EQ(probe->hits[0].gameObject, rig.car->gameObject);
  EXPECT_TRUE(probe->hits[0].collider->CompareTag("Player"));
  // The relative velocity is in m/s, and 3.6 turns it into the km/h of the speed reading.
  EXPECT_NEAR(Magnitude(probe->hits[0].relativeVelocity) * 3.6f, before, 5.0f);
  EXPECT_GT(before, 50.0f);
}

TEST(CarDriving, high_drag_stops_the_car_far_sooner_than_low_drag) {
  auto stopDistance = [](float drag) {
    test::CarTestRig rig;
    rig.Inputs(1, 0, 0, 0);
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a lambda
    // returning a float cannot do.
    EXPECT_TRUE(rig.StepUntil(12, [&] { return rig.Kmh() >= 80; }));
    // Distance counts from the moment the drag changes, so the run-up to 80 km/h is left out.
    const float z0 = rig.car->transform->position().z;
    rig.rb->SetDrag(drag);
    rig.Inputs(0, 0, 0, 0);
    rig.StepUntil(60, [&] { return rig.Kmh() < 5; });
    return rig.car->transform->position().z - z0;
  };
  const float heavy = stopDistance(5.5f);
  const float light = stopDistance(0.05f);
  EXPECT_LT(heavy, 10.0f);
  EXPECT_GT(light, 10 * heavy);
}

TEST(CarDriving, drag_slows_the_car_even_with_the_gas_down) {
  test::CarTestRig rig;
  rig.Inputs(1, 0, 0, 0);
  ASSERT_TRUE(rig.StepUntil(12, [&] { return rig.Kmh() >= 80; }));
  rig.rb->SetDrag(10);
  rig.Steps(100);
  EXPECT_LT(rig.Kmh(), 25.0f);
}

TEST(CarDriving, no_control_means_no_drive) {
  test::CarTestRig rig;
  rig.car->canControl = false;
  rig.Inputs(1, 0, 1, 0);
  rig.Steps(100);
  EXPECT_LT(rig.Kmh(), 1.0f);
}

// Uses a new rig per call, so both runs start from the same rest and differ only in the boost; 1
// is the plain run.
float SpeedAfterThreeSeconds(float boost) {
  test::CarTestRig r;
  r.Inputs(1, 0, 0, 0);
  r.car->boostInput = boost;
  r.Steps(150);
  return r.Kmh();
}

TEST(CarDriving, nitro_speeds_the_car_up) {
  const float plain = SpeedAfterThreeSeconds(1.0f);
  EXPECT_GT(SpeedAfterThreeSeconds(2.5f), plain + 10.0f);
}

TEST(CarDriving, nitro_drains_while_boosting_and_refills_slowly) {
  test::CarTestRig rig;
  rig.Inputs(1, 0, 0, 0);
  rig.car->boostInput = 2.5f;
  rig.Steps(100);
  const float drained = rig.car->NoS;
  EXPECT_LT(drained, 60.0f);
  rig.car->boostInput = 1;
  rig.Steps(500);
  EXPECT_GT(rig.car->NoS, drained + 10.0f);
  // Still below 100 after 10 s of refilling, which is what makes the refill slow.
  EXPECT_LT(rig.car->NoS, 100.0f);
}

TEST(CarDriving, empty_tank_kills_the_engine_and_a_refill_lets_it_start) {
  test::CarTestRig rig;
  rig.car->fuelTank = 0.01f;
  rig.Inputs(1, 0, 0, 0);
  rig.Steps(100);
  EXPECT_FALSE(rig.car->engineRunning);
  // Exactly zero: the last bit of fuel must not take the tank below empty.
  EXPECT_EQ(rig.car->fuelTank, 0.0f);
  const float kmh = rig.Kmh();
  rig.Steps(100);
  EXPECT_LE(rig.Kmh(), kmh + 0.1f);
  rig.car->fuelTank = 100;
  // The gas is still down from before, so once the engine starts the car pulls away without new
  // inputs.
  rig.car->StartEngine();
  rig.Steps(100);
  EXPECT_GT(rig.Kmh(), kmh + 10);
}

TEST(CarDriving, full_tank_lasts_minutes_of_hard_driving) {
  test::CarTestRig rig;
  rig.Inputs(1, 0, 0, 0);
  rig.Steps(3000);  // one minute flat out
  const float used = rig.car->fuelTankCapacity - rig.car->fuelTank;
  EXPECT_GT(used, 0.0f);
  // One minute was driven, so capacity divided by use is the number of minutes a tank lasts: using
  // a quarter of it gives 4.
  EXPECT_GT(rig.car->fuelTankCapacity / used, 2.0f);   // more than two minutes ...
  EXPECT_LT(rig.car->fuelTankCapacity / used, 10.0f);  // ... but it does run out
}

TEST(CarDriving, reset_runs_the_installed_hook) {
  test::CarTestRig rig;
  int calls = 0;
  rig.car->resetHook = [&] { ++calls; };
  CallOperation(rig.car, "ResetCar");
  EXPECT_EQ(calls, 1);
}

TEST(CarDriving, active_player_vehicle_is_the_player_tagged_car_unless_set) {
  test::CarTestRig rig;
  EXPECT_EQ(CarController::ActivePlayerVehicle(), rig.car);
  GameObject* other = BuildTestCar(nullptr);
  // Without the player tag this car can be the active one only by being set explicitly.
  other->SetTag("Untagged");
  auto* second = other->GetComponent<CarController>();
  CarController::SetActivePlayerVehicle(second);
  EXPECT_EQ(CarController::ActivePlayerVehicle(), second);
  // Destroying the chosen car must drop the choice; one frame runs before the tagged car is
  // expected back.
  Destroy(other);
  rig.Steps(1);
  EXPECT_EQ(CarController::ActivePlayerVehicle(), rig.car);
}

TEST(CarDriving, wheel_suspension_and_camber_follow_tuning) {
  test::CarTestRig rig;
  WheelCollider* w = rig.car->wheels()[0];
  const float y0 = rig.car->transform->position().y;
  for (WheelCollider* x : rig.car->wheels()) {
    x->SetSuspensionDistance(0.4f);
    x->SetCamber(-5);
    x->ReAlign();
  }
  rig.Steps(100);
  // Longer suspension lifts the body, so the resting height is compared with the one read before
  // the change.
  EXPECT_GT(rig.car->transform->position().y, y0 + 0.05f);
  Vector3 p;
  Quaternion q;
  w->GetWorldPose(p, q);
  // The x part of the wheel's rotated up axis is the sine of its lean, about 0.087 for 5 degrees.
  // Positive x points to the car's middle for a left wheel.
  EXPECT_NEAR(glm::degrees(std::asin((q * Vec3::up).x)), 5.0f, 0.5f);  // left wheel, top leaning in
}

// The car's centre-of-mass marker is read every step; float noise in it must not rebuild the body,
// at the origin or a long way out (where world positions carry more noise).
class CarFarOut : public ::testing::TestWithParam<float> {};
TEST_P(CarFarOut, turning_car_keeps_its_physics_body_between_steps) {
  test::CarTestRig rig;
  const float out = GetParam();
  rig.car->transform->SetPosition({out, 0.6f, out});
  // The rig settled at its first place; after the move the car has to drop and come to rest again
  // before the body is identified. The ground reaches 2000 from its centre, so 1500 is still on
  // it.
  rig.Settle();
  // Bullet hands out a new broadphase id whenever a body is added to the world again, so an
  // unchanged id shows that the body was not rebuilt.
  auto proxyId = [&] { return rig.rb->record_->body()->getBroadphaseHandle()->m_uniqueId; };
  const int before = proxyId();
  const Vector3 com = rig.rb->centerOfMass();
  rig.Inputs(0.5f, 0, 1, 0);
  rig.Steps(100);
  EXPECT_EQ(proxyId(), before);
  EXPECT_EQ(rig.rb->centerOfMass(), com);
  EXPECT_GT(rig.car->transform->forward().x, 0.3f);  // it did turn
}
INSTANTIATE_TEST_SUITE_P(CarDriving, CarFarOut, ::testing::Values(0.0f, 1500.0f));

// Same hands-off driver for each preset: slide thrown with the handbrake, then only the gas, no
// counter-steer. The Drift preset forgives that and keeps the slide; Racing grips up again.
TEST(CarDriving, drift_preset_holds_a_hands_off_slide_that_racing_grip_ends) {
  auto stepsHeld = [](BehaviorType preset) {
    test::CarTestRig rig;
    VehicleSettings::Get().behaviorType = preset;
    rig.Inputs(1, 0, 0, 0);
    EXPECT_TRUE(rig.StepUntil(12, [&] { return rig.Kmh() >= 100; }));
    rig.Inputs(0, 0, 1, 1);
    EXPECT_TRUE(rig.StepUntil(1.5f, [&] { return rig.DriftAngle() > 30; }));
    int held = 0;
    rig.Inputs(1, 0, 0, 0);
    for (int i = 0; i < 150; ++i) {
      rig.Steps(1);
      const float a = rig.DriftAngle();
      if (a > 20 && a < 70) ++held;
    }
    return held;
  };
  EXPECT_EQ(stepsHeld(BehaviorType::Drift), 150);
  // Fewer than 140 means at least 11 of the 150 steps fell outside the 20 to 70 degree band.
  EXPECT_LT(stepsHeld(BehaviorType::Racing), 140);
}

// Paused, no fixed step refreshes the wheels; the ground they stood on may still go away.
TEST(CarDriving, wheel_ground_reads_null_once_that_ground_is_destroyed) {
  test::CarTestRig rig;
  WheelCollider* w = rig.car->wheels()[0];
  ASSERT_EQ(w->groundCollider(), rig.ground->GetComponent<BoxCollider>());
  Time::timeScale = 0;
  Destroy(rig.ground);
  // A frame still runs while game time stands still, so the destruction goes through without a
  // physics step.
  rig.Steps(1);
  EXPECT_EQ(w->groundCollider(), nullptr);
}

}  // namespace
}  // namespace tv
