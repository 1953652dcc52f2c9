/*
 * Walks a physics-driven character over simple boxes and checks its position, speed and facing,
 * then checks the camera that follows it. Move sets a direction that holds over the following
 * frames until another Move or Stop, so each test gives an order, steps a number of frames and
 * measures. The fixture builds the ground before the character and lets it settle for five frames.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "platform/character/TestCharacter.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct CharacterTest : ::testing::Test {
  test::TestWorld tw;
  ThirdPersonCharacter* ch = nullptr;
  CharacterTest() {
    // One unit thick and centred at -0.5, so its top is at y = 0, the height the tests measure
    // from.
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    GameObject* go = BuildTestCharacter();
    ch = go->GetComponent<ThirdPersonCharacter>();
    Steps(5);
  }
  GameObject* Box(const char* name, const Vector3& pos, const Vector3& size) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
  }
  // Makes each frame as long as one physics step, so a count of frames is also a count of physics
  // steps.
  void Steps(int n) { tw.StepFrames(n, Time::fixedDeltaTime); }
  Vector3 pos() const { return ch->transform->position(); }
};

TEST_F(CharacterTest, walks_where_it_is_told_turns_that_way_and_reports_its_speed) {
  ch->Move(Vec3::right, false);
  Steps(100);
  // The 100 steps are taken as 2 seconds; the tolerance leaves room for getting up to speed.
  EXPECT_NEAR(pos().x, ch->walkSpeed * 2.0f, 0.1f);
  EXPECT_NEAR(ch->transform->forward().x, 1.0f, 0.01f);
  EXPECT_NEAR(ch->GetComponent<Rigidbody>()->velocity().x, ch->walkSpeed, 0.05f);
  ch->Move(Vec3::right, true);
  Steps(50);
  EXPECT_NEAR(ch->GetComponent<Rigidbody>()->velocity().x, ch->runSpeed, 0.05f);
}

TEST_F(CharacterTest, cannot_walk_through_a_wall_and_slides_along_it) {
  Box("Wall", {0, 1.5f, 3}, {80, 3, 0.3f});
  ch->Move(Normalized(Vector3(0.3f, 0, 1)), true);
  Steps(250);  // ten metres of running into it
  // The wall's near face is at 3 - 0.15 = 2.85, and 0.3 more for the body gives 2.55, with 0.01 to
  // spare. The lower bound of 2 shows that the character did reach the wall.
  EXPECT_LT(pos().z, 3.0f - 0.15f - 0.3f + 0.01f);
  EXPECT_GT(pos().z, 2.0f);
  EXPECT_GT(pos().x, 1.0f);  // slid sideways along the wall
  ch->Move(Vec3::forward, true);
  Steps(250);  // head-on
  EXPECT_LT(pos().z, 3.0f - 0.15f - 0.3f + 0.01f);
}

TEST_F(CharacterTest, follows_the_ground_up_a_step_and_falls_off_a_ledge) {
  Box("Kerb", {0, 0.1f, 4}, {4, 0.2f, 2});     // 0.2 m step, 3..5 m
  Box("Platform", {0, -0.5f, 10}, {4, 3, 4});  // the ground goes on at 8..12 under it
  ch->Move(Vec3::forward, false);
  Steps(110);  // about 4 m: on the kerb
  EXPECT_NEAR(pos().y, 0.2f, 0.02f);
  EXPECT_TRUE(ch->grounded());
  // At about 4 m in 110 steps, 170 steps make roughly 6 m: past the kerb's end at 5 and short of
  // the Platform's face at 8.
  Steps(60);  // off its far edge, back on the ground
  EXPECT_NEAR(pos().y, 0.0f, 0.02f);
}

TEST_F(CharacterTest, follow_camera_swings_behind_only_when_asked) {
  GameObject* camGo = GameObject::Create("TpsCam");
  auto* cam = camGo->AddComponent<ThirdPersonCamera>();
  cam->target = ch->transform;
  Steps(2);
  ch->Move(Vec3::right, false);
  Steps(100);
  ch->Stop();
  Steps(100);
  EXPECT_NEAR(cam->yaw(), 0.0f, 1.0f);  // kept its bearing
  cam->SetFollowBehind(true);
  Steps(200);
  // Yaw 90 looks along +x, the way the character faces, so a camera behind it has the smaller x.
  EXPECT_NEAR(cam->yaw(), 90.0f, 2.0f);
  EXPECT_LT(camGo->transform()->position().x, pos().x - 2.0f);
}

}  // namespace
}  // namespace tv
