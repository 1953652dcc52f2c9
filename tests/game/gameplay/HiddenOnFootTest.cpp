#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/gameplay/HiddenOnFoot.h"
#include "game/gameplay/ScenesController.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

TEST(HiddenOnFootTest, car_controls_go_while_walking_and_come_back_at_the_wheel) {
  test::TestWorld tw;
  GameObject* panel = GameObject::Create("DrivePanel");
  GameObject::Create("DrivingHud")->AddComponent<HiddenOnFoot>()->targets = {Ref(panel)};
  tw.StepFrames(2);
  EXPECT_TRUE(panel->activeSelf());  // no scene controller: left as the scene has it

  auto* sc = GameObject::Create("ScenesController")->AddComponent<ScenesController>();
  sc->isTPSChar = true;
  tw.StepFrames(1);
  EXPECT_FALSE(panel->activeSelf());
  sc->isTPSChar = false;  // into a car
  tw.StepFrames(1);
  EXPECT_TRUE(panel->activeSelf());
  sc->isTPSChar = true;  // and out again
  tw.StepFrames(1);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace tv
