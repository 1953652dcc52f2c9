/*
 * Drives three small components through a TestWorld stepped by hand: a tween across pause and
 * resume, a particle effect while game time stands still, and the choice of the live virtual
 * camera.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "platform/packages/TweenPlayer.h"
#include "platform/packages/UIParticle.h"
#include "platform/packages/VirtualCamera.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

TEST(SmallPackages, paused_tween_holds_its_place_and_resumes_from_there) {
  test::TestWorld tw;
  GameObject* arrow = GameObject::Create("Arrow");
  auto* tw1 = arrow->AddComponent<TweenPlayer>();
  tw1->target = TweenTarget::LocalPosition;
  tw1->ease = TweenEase::Linear;
  tw1->loopType = TweenLoop::Once;
  tw1->from = {0, 0, 0};
  tw1->to = {10, 0, 0};
  tw1->duration = 1;
  tw1->Play();
  tw.StepSeconds(0.5f);
  const float x = arrow->transform()->localPosition().x;
  // Half of a 1 s linear move from 0 to 10 gives 5; the 0.3 allowance equals 0.03 s of movement.
  EXPECT_NEAR(x, 5.0f, 0.3f);
  CallOperation(tw1, "Pause");
  tw.StepSeconds(1.0f);
  EXPECT_EQ(arrow->transform()->localPosition().x, x);
  EXPECT_TRUE(tw1->isPaused());
  tw1->Resume();
  // 0.5 s before the pause plus 0.6 s passes the 1 s duration, so the end value is reached
  // exactly, without overshoot.
  tw.StepSeconds(0.6f);
  EXPECT_EQ(arrow->transform()->localPosition().x, 10.0f);
  EXPECT_FALSE(tw1->isPlaying());
}

TEST(SmallPackages, ui_particle_plays_for_its_duration_in_real_time) {
  test::TestWorld tw;
  auto* fx = GameObject::Create("CoinAddEffect")->AddComponent<UIParticle>();
  fx->duration = 1;
  // With scaled time stopped, the effect can only finish by counting real time.
  Time::timeScale = 0;
  CallOperation(fx, "Play");
  EXPECT_TRUE(fx->isPlaying());
  tw.StepSeconds(0.5f);
  EXPECT_TRUE(fx->isPlaying());
  tw.StepSeconds(0.6f);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->playCount(), 1);
}

TEST(SmallPackages, highest_priority_virtual_camera_is_live) {
  test::TestWorld tw;
  auto* a = GameObject::Create("A")->AddComponent<VirtualCamera>();
  auto* b = GameObject::Create("B")->AddComponent<VirtualCamera>();
  b->priority = 20;
  EXPECT_EQ(VirtualCamera::Live(), b);
  // A disabled camera drops out despite its higher priority.
  b->SetEnabled(false);
  EXPECT_EQ(VirtualCamera::Live(), a);
  a->SetForward(Vec3::right);
  EXPECT_NEAR(a->forward().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace tv
