#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "game/openworld/WalkJoystick.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/vehicle/JoystickControl.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// The walking player on a floor, a camera looking along `cameraYaw`, and the HUD stick.
struct WalkJoystickTest : ::testing::Test {
  test::TestWorld tw;
  ThirdPersonCharacter* character = nullptr;
  GameObject* camera = nullptr;
  GameObject* stickObject = nullptr;
  WalkJoystick* walk = nullptr;
  RectTransform* knob = nullptr;

  void SetUp() override {
    auto* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    floor->transform()->SetPosition({0, -0.5f, 0});
    GameObject* c = GameObject::Create("Character");
    c->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* cap = c->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.3f);
    cap->SetHeight(1.8f);
    cap->SetCenter({0, 0.9f, 0});
    character = c->AddComponent<ThirdPersonCharacter>();
    camera = GameObject::Create("Camera");
    stickObject = GameObject::Create("WalkJoystick");
    stickObject->AddComponent<RectTransform>();
    auto* stick = stickObject->AddComponent<JoystickControl>();
    stick->radius = 100;
    GameObject* k = GameObject::Create("Knob", stickObject->transform());
    knob = k->AddComponent<RectTransform>();
    walk = stickObject->AddComponent<WalkJoystick>();
    walk->stick = stick;
    walk->knob = knob;
    walk->cameraTransform = camera->transform();
    walk->knobTravel = 50;
    tw.StepFrames(1);
  }
};

struct StickCase {
  const char* name;
  float cameraYaw;  // degrees
  Vector2 drag;     // screen pixels, y up
  Vector3 move;     // the character's move input
  bool run;
};

class StickDirections : public WalkJoystickTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickDirections, the_stick_walks_the_way_it_points_as_seen_from_the_camera) {
  const StickCase& p = GetParam();
  camera->transform()->SetEulerAngles({10, p.cameraYaw, 0});  // pitch does not tilt the walk
  ASSERT_TRUE(UIInput::PressObject(stickObject));
  ASSERT_TRUE(UIInput::Drag(stickObject, p.drag));
  tw.StepFrames(2);
  const Vector3 m = character->moveInput();
  EXPECT_NEAR(m.x, p.move.x, 1e-3f);
  EXPECT_NEAR(m.y, 0, 1e-3f);
  EXPECT_NEAR(m.z, p.move.z, 1e-3f);
  EXPECT_EQ(character->running(), p.run);
  // The knob sits where the finger is, held at the rim beyond it.
  Vector2 at = p.drag / 100.0f;
  if (glm::length(at) > 1) at = glm::normalize(at);
  EXPECT_NEAR(knob->anchoredPosition().x, at.x * 50, 0.5f);
  EXPECT_NEAR(knob->anchoredPosition().y, at.y * 50, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, StickDirections,
    ::testing::Values(StickCase{"forward_half", 0, {0, 50}, {0, 0, 0.5f}, false},
                      StickCase{"right_full_runs", 0, {100, 0}, {1, 0, 0}, true},
                      StickCase{"forward_camera_east", 90, {0, 50}, {0.5f, 0, 0}, false},
                      StickCase{"right_camera_east", 90, {50, 0}, {0, 0, -0.5f}, false},
                      StickCase{"forward_camera_behind", 180, {0, 100}, {0, 0, -1}, true},
                      StickCase{"past_the_rim_is_full", 0, {0, 300}, {0, 0, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkJoystickTest,
       lifting_the_finger_stops_the_character_once_and_leaves_other_movers_alone) {
  ASSERT_TRUE(UIInput::PressObject(stickObject));
  ASSERT_TRUE(UIInput::Drag(stickObject, {0, 60}));
  tw.StepSeconds(1);
  const float walked = character->transform->position().z;
  EXPECT_GT(walked, 0.5f);  // it really walked, not only took the input
  ASSERT_TRUE(UIInput::Release(stickObject));
  tw.StepSeconds(1);  // the stick springs back to the middle
  EXPECT_FALSE(walk->walking());
  EXPECT_EQ(character->moveInput(), Vector3(0));
  EXPECT_NEAR(knob->anchoredPosition().y, 0, 1e-3f);
  const float stopped = character->transform->position().z;
  tw.StepSeconds(0.5f);
  EXPECT_NEAR(character->transform->position().z, stopped, 1e-3f);

  // Something else walking the character is not overruled by a stick at rest.
  character->Move({1, 0, 0}, false);
  tw.StepFrames(5);
  EXPECT_EQ(character->moveInput(), Vector3(1, 0, 0));

  // Hidden while held (the player got into a car): the character stands still.
  character->Stop();
  ASSERT_TRUE(UIInput::Drag(stickObject, {0, 60}));
  tw.StepFrames(2);
  ASSERT_TRUE(walk->walking());
  stickObject->SetActive(false);
  EXPECT_EQ(character->moveInput(), Vector3(0));
}

}  // namespace
}  // namespace tv
