/*
 * Plays through the pet's behaviour: following the character, fetching a thrown ball, and bringing
 * it back. isFollowingPlayer and isFetchingBall describe the stage, and both are false on the way
 * back. A throw sets nextBall at once, the ball itself appears a little later, and the pet's
 * return clears nextBall. Hiding and showing the pet resets it to following from any of the stages
 * tried here. The tests advance in steps of 0.02 s, because the movement is checked step by step.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/openworld/dogController.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct dogControllerTest : ::testing::Test {
  test::TestWorld tw;
  GameObject* character = nullptr;
  Rigidbody* body = nullptr;
  Animator* charAnim = nullptr;
  dogController* dog = nullptr;
  Animator* dogAnim = nullptr;
  // Raised by the prefab builder below, so it counts balls built, including ones that are already
  // gone.
  int ballsMade = 0;

  void SetUp() override {
    Prefabs::Register("TestBall", [this](Transform* parent) {
      ++ballsMade;
      GameObject* b = GameObject::Create("TestBall", parent);
      b->AddComponent<SphereCollider>()->SetRadius(0.1f);
      auto* rb = b->AddComponent<Rigidbody>();
      rb->SetMass(1);
      rb->SetDrag(1);  // rolls to a stop some metres away
      return b;
    });
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    character = GameObject::Create("Character");
    body = character->AddComponent<Rigidbody>();
    // The character has no collider to stand on the ground with, so gravity would pull it down and
    // move the follow point.
    body->SetUseGravity(false);
    charAnim = character->AddComponent<Animator>();
    GameObject* pet = GameObject::Create("Dog");
    pet->transform()->SetPosition({10, 1, 0});
    dogAnim = pet->AddComponent<Animator>();
    dog = pet->AddComponent<dogController>();
    dog->player = character->transform();
    dog->playerAnim = charAnim;
    dog->dogAnimator = dogAnim;
    dog->ballPrefab = PrefabRef{"TestBall"};
    tw.StepFrames(1);
  }
  // Physics steps of 0.02 s, one per frame.
  void Steps(int n) { tw.StepFrames(n, 0.02f); }
};

TEST_F(dogControllerTest, following_closes_a_tenth_of_the_gap_to_the_follow_point_each_step) {
  const Vector3 follow(2, 1, 2);  // ahead 2, right 2, up 1 of a character at the origin
  for (int i = 0; i < 3; ++i) {
    const float before = Distance(dog->transform->position(), follow);
    Steps(1);
    // The step is a share of the gap, not a fixed length: a gap of 8 m shrinks to 7.2 m and then
    // to 6.48 m, so the pet slows down as it nears the point.
    EXPECT_NEAR(Distance(dog->transform->position(), follow), before * 0.9f, 1e-3f);
  }
  character->transform()->SetEulerAngles({0, 90, 0});
  Steps(1);
  // Unlike the position, the rotation is matched within a single step.
  EXPECT_NEAR(Angle(dog->transform->rotation(), character->transform()->rotation()), 0, 0.01f);
}

TEST_F(dogControllerTest, the_character_speed_picks_idle_walk_or_run) {
  struct Case {
    float speed;
    bool running, walking;
  };
  // The values sit on the band edges: 0.05 is idle, 0.1 already walks, exactly 1.0 sets neither
  // flag and 2.0 runs.
  for (const Case& c :
       {Case{0.0f, false, false}, Case{0.05f, false, false}, Case{0.1f, false, true},
        Case{0.5f, false, true}, Case{1.0f, false, false}, Case{2.0f, true, false}}) {
    SCOPED_TRACE(c.speed);
    body->SetVelocity({0, 0, c.speed});
    Steps(1);
    EXPECT_EQ(dogAnim->GetBool("IsRunning"), c.running);
    EXPECT_EQ(dogAnim->GetBool("IsWalking"), c.walking);
  }
}

TEST_F(dogControllerTest, fetch_cycle_throw_fetch_return_and_follow) {
  dog->transform->SetPosition({2, 1, 2});
  dog->ballThrowing();
  EXPECT_TRUE(dog->nextBall);
  EXPECT_TRUE(charAnim->GetTrigger("BallThrow"));
  // The throw has only been announced: the animation is triggered first, and the ball follows
  // within the next 0.7 s.
  EXPECT_FALSE(dog->ball);
  tw.StepSeconds(0.7f, 0.02f);
  ASSERT_TRUE(dog->ball);
  EXPECT_FALSE(dog->isFollowingPlayer);
  EXPECT_TRUE(dog->isFetchingBall);
  EXPECT_GT(dog->ball->GetComponent<Rigidbody>()->velocity().z, 5.0f);  // thrown forward

  // Runs to the ball (under 0.5 m), drops it, and comes back to 2 m in front of the character.
  bool returned = false;
  // The limit of 1000 steps is 20 s of simulated time, so a pet that never returns fails the test
  // instead of hanging it.
  for (int i = 0; i < 1000 && !returned; ++i) {
    Steps(1);
    // Neither fetching nor following is the way back; the ball reference is already empty by then.
    if (!dog->isFetchingBall && !dog->isFollowingPlayer) {
      EXPECT_FALSE(dog->ball);
      EXPECT_TRUE(dogAnim->GetBool("IsRunning"));
    }
    returned = dog->isFollowingPlayer;
  }
  ASSERT_TRUE(returned);
  // Checked on the very step that ends the return, since following would then draw the pet on
  // towards (2, 1, 2).
  EXPECT_LE(Distance(dog->transform->position(), {0, 1, 2}), 0.1f);
  EXPECT_FALSE(dog->nextBall);
  EXPECT_EQ(tw.analytics().Count("Dog_Collect_Ball"), 1);
}

// STAY starts a throw too. The second press comes 0.2 s after the first and the third at 0.8 s,
// once the ball is out, so neither the wait nor the fetch lets another throw through.
TEST_F(dogControllerTest, pressing_throw_twice_quickly_throws_one_ball) {
  dog->STAY();
  tw.StepSeconds(0.2f, 0.02f);
  dog->STAY();
  tw.StepSeconds(0.6f, 0.02f);
  dog->STAY();
  tw.StepSeconds(0.7f, 0.02f);
  EXPECT_EQ(ballsMade, 1);
}

TEST_F(dogControllerTest, a_ball_taken_away_leaves_the_pet_waiting_until_it_is_shown_again) {
  for (bool destroyed : {true, false}) {
    SCOPED_TRACE(destroyed ? "ball destroyed" : "ball hidden");
    // Starts the pet far from the character, so it is still on its way when the ball is taken.
    dog->transform->SetPosition({10, 1, 0});
    dog->STAY();
    tw.StepSeconds(0.72f, 0.02f);
    ASSERT_TRUE(dog->ball);
    if (destroyed)
      Destroy(dog->ball.get());
    else
      dog->ball->SetActive(false);
    // One step for the loss to take effect before the position is noted; from then on the pet must
    // not move at all.
    Steps(1);
    const Vector3 at = dog->transform->position();
    Steps(20);
    EXPECT_EQ(dog->transform->position(), at);
    EXPECT_TRUE(dog->isFetchingBall);
    // The only way out of the wait in this test. It also leaves the pet following, ready for the
    // second case.
    dog->gameObject->SetActive(false);
    dog->gameObject->SetActive(true);
    EXPECT_TRUE(dog->isFollowingPlayer);
    EXPECT_FALSE(dog->nextBall);
    EXPECT_FALSE(dog->ball);
    Steps(1);
    EXPECT_NE(dog->transform->position(), at);
  }
}

TEST_F(dogControllerTest, showing_the_pet_again_removes_a_stray_ball) {
  dog->STAY();
  tw.StepSeconds(0.7f, 0.02f);
  ASSERT_TRUE(dog->ball);
  // A handle of its own, because the reset empties dog->ball. It turns false only once the object
  // is really destroyed.
  Ref<GameObject> ball = dog->ball;
  dog->gameObject->SetActive(false);
  dog->gameObject->SetActive(true);
  Steps(1);
  EXPECT_FALSE(ball);
  EXPECT_TRUE(dog->isFollowingPlayer);
}

TEST_F(dogControllerTest, a_ball_on_a_roof_lifts_the_pet_with_it) {
  dog->STAY();
  tw.StepSeconds(0.7f, 0.02f);
  ASSERT_TRUE(dog->ball);
  auto* rb = dog->ball->GetComponent<Rigidbody>();
  // Kinematic, so the ball hangs at 6 m without a roof beneath it.
  rb->SetIsKinematic(true);
  dog->ball->transform()->SetPosition({0, 6, 8});
  float highest = 0;
  for (int i = 0; i < 200 && dog->isFetchingBall; ++i) {
    Steps(1);
    highest = std::max(highest, dog->transform->position().y);
  }
  // More than 0.4 m above the ball's own height, so the pet climbs past the ball and does not just
  // come level with it.
  EXPECT_GT(highest, 6.4f);
}

TEST_F(dogControllerTest, without_a_character_the_pet_does_nothing) {
  dog->player = nullptr;
  const Vector3 at = dog->transform->position();
  dog->ballThrowing();
  // Longer than the 0.7 s in which a ball appears in the other tests, so a throw that was only
  // delayed would show.
  tw.StepSeconds(1, 0.02f);
  EXPECT_EQ(dog->transform->position(), at);
  EXPECT_FALSE(dog->ball);
  EXPECT_FALSE(dog->nextBall);
}

}  // namespace
}  // namespace tv
