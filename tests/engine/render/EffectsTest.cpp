/*
 * Checks when a particle system counts as emitting, playing or stopped, and how a trail gains and
 * loses points. The tests move a simulated clock in steps of 0.1 s and compare the state between
 * steps. The end of emission and the end of playback are separate moments, because living
 * particles keep a system playing.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct EffectsTest : ::testing::Test {
  test::TestWorld tw;
};

TEST_F(EffectsTest, a_one_shot_effect_plays_for_its_duration_plus_the_last_particles_life) {
  auto* go = GameObject::Create("Burst");
  // Inactive while the settings are filled in, so that play on awake starts with them and not with
  // the defaults.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.loop = false;
  ps->main.duration = 1.0f;
  ps->main.startLifetime = 0.5f;
  go->SetActive(true);  // plays on awake
  ASSERT_TRUE(ps->isPlaying());
  tw.StepSeconds(0.9f, 0.1f);
  EXPECT_TRUE(ps->isEmitting());
  // 1.2 s in all: emission ended at 1.0 s, but the last particles live until about 1.5 s.
  tw.StepSeconds(0.3f, 0.1f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  tw.StepSeconds(0.5f, 0.1f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(EffectsTest, stop_lets_particles_die_and_clear_ends_at_once) {
  auto* go = GameObject::Create("Smoke");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.startLifetime = 1.0f;
  tw.StepFrames(5, 0.1f);
  // Without arguments Stop ends emission only; the 1.2 s below outlast the 1 s lifetime.
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());
  tw.StepSeconds(1.2f, 0.1f);
  EXPECT_FALSE(ps->isPlaying());

  ps->Play();
  tw.StepFrames(2, 0.1f);
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, trail_records_points_while_emitting_and_forgets_them_after_its_time) {
  auto* go = GameObject::Create("Trail");
  go->AddComponent<ParticleSystemRenderer>();  // a sibling renderer kind does not interfere
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  for (int i = 0; i < 5; ++i) {
    go->transform()->SetPosition({static_cast<float>(i), 0, 0});
    tw.StepFrames(1, 0.1f);
  }
  // One point per frame, the oldest about 0.4 s old and so still within the 0.5 s limit.
  EXPECT_EQ(trail->positionCount(), 5);
  trail->emitting = false;
  tw.StepSeconds(0.6f, 0.1f);
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = true;
  tw.StepFrames(1, 0.1f);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace tv
