/*
 * Checks two car components in a test world: CarBodiesHolder, which publishes a current instance
 * and swaps the normal and damaged bodies, and CarAttributes, which lights and clears a brake
 * lamp. Tests build objects inside a construction scope, step frames where start-up or destruction
 * has to take effect, then look at active flags and the log. Some operations are called by name
 * through CallOperation and others directly, so both routes are covered.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/garage/CarAttributes.h"
#include "game/garage/CarBodiesHolder.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct Car {
  GameObject* root;
  CarBodiesHolder* bodies;
  GameObject* normal;
  GameObject* damaged;
};

// Starts with the normal body showing and the damaged one hidden, the state the switch test relies
// on. The holder's bodies are assigned before the scope closes.
Car MakeCar(const std::string& name) {
  World::ConstructionScope scope;
  Car c{};
  c.root = GameObject::Create(name);
  c.normal = GameObject::Create("Normal", c.root->transform());
  c.damaged = GameObject::Create("Damaged", c.root->transform());
  c.damaged->SetActive(false);
  c.bodies = c.root->AddComponent<CarBodiesHolder>();
  c.bodies->NormalBody = c.normal;
  c.bodies->DamagedBody = c.damaged;
  return c;
}

// The framework builds a new fixture for each test, so every test gets its own world.
struct CarModelComponentsTest : ::testing::Test {
  test::TestWorld tw;
};

TEST_F(CarModelComponentsTest, bodies_holder_instance_is_the_car_that_started_last) {
  Car garage = MakeCar("Garage car");
  EXPECT_FALSE(CarBodiesHolder::instance);  // registers on its first update, not at creation
  tw.StepFrames(1);
  EXPECT_EQ(CarBodiesHolder::instance.get(), garage.bodies);

  Car a = MakeCar("A");
  Car b = MakeCar("B");
  tw.StepFrames(1);
  EXPECT_EQ(CarBodiesHolder::instance.get(), b.bodies);  // same frame: creation order

  // The garage car and A are still alive here, so the empty instance also shows that neither takes
  // over from B.
  Destroy(b.root);
  tw.StepFrames(1);
  EXPECT_FALSE(CarBodiesHolder::instance);  // never a dangling holder
  (void)a;
}

TEST_F(CarModelComponentsTest, exactly_one_body_shows_after_each_switch) {
  Car c = MakeCar("Car");
  tw.StepFrames(1);
  c.bodies->SwitchFromNormalToDamaged();
  EXPECT_FALSE(c.normal->activeSelf());
  EXPECT_TRUE(c.damaged->activeSelf());
  CallOperation(c.bodies, "SwitchFromDamagedToNormal");
  EXPECT_TRUE(c.normal->activeSelf());
  EXPECT_FALSE(c.damaged->activeSelf());

  // A holder with no bodies set skips both switches.
  auto* bare = GameObject::Create("Bare")->AddComponent<CarBodiesHolder>();
  // Drops anything logged during creation, so the zero below counts the two skipped switches
  // alone.
  tw.logs().Clear();
  bare->SwitchFromNormalToDamaged();
  bare->SwitchFromDamagedToNormal();
  EXPECT_EQ(tw.logs().lines().size(), 0u);
}

TEST_F(CarModelComponentsTest, brake_lamp_is_off_when_enabled_and_follows_the_brake) {
  GameObject* car;
  GameObject* lamp;
  CarAttributes* attrs;
  {
    // BrakeFlare is set after AddComponent, yet the lamp is already out when the scope ends with
    // no frame stepped: enabling waits for the scope to close.
    World::ConstructionScope scope;
    car = GameObject::Create("Car");
    lamp = GameObject::Create("BrakeFlare", car->transform());
    attrs = car->AddComponent<CarAttributes>();
    attrs->BrakeFlare = lamp;
  }
  EXPECT_FALSE(lamp->activeSelf());
  CallOperation(attrs, "BrakeOn");
  EXPECT_TRUE(lamp->activeSelf());
  CallOperation(attrs, "BrakeOff");
  EXPECT_FALSE(lamp->activeSelf());
  attrs->BrakeOn();
  car->SetActive(false);
  car->SetActive(true);
  EXPECT_FALSE(lamp->activeSelf());  // re-enabling the car puts the lamp out
}

TEST_F(CarModelComponentsTest, a_model_without_brake_lamp_is_harmless) {
  auto* attrs = GameObject::Create("Car")->AddComponent<CarAttributes>();
  tw.logs().Clear();
  // Toggling the component runs its enable path again, this time with no lamp assigned.
  attrs->SetEnabled(false);
  attrs->SetEnabled(true);
  attrs->BrakeOn();
  attrs->BrakeOff();
  tw.StepFrames(1);
  EXPECT_EQ(tw.logs().lines().size(), 0u);

  // The lamp destroyed while the car lives: the brake just finds nothing to light.
  GameObject* lamp = GameObject::Create("Lamp");
  attrs->BrakeFlare = lamp;
  Destroy(lamp);
  // The frame lets the destruction finish, so the brake calls meet a reference to an object that
  // is gone rather than one never set.
  tw.StepFrames(1);
  attrs->BrakeOn();
  attrs->BrakeOff();
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
}

}  // namespace
}  // namespace tv
