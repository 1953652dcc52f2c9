/*
 * Steps frames of 0.1 s and checks how long an AudioSource reports that it is playing, where it
 * stands in its clip and how loud it is. Pitch, pausing, looping, one-shots, mute and the object's
 * active state each act on the source, while AudioListener holds a pause and a volume shared by
 * all sources. Most tests share one 2 s clip owned by the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct AudioSourceTest : ::testing::Test {
  test::TestWorld tw;
  std::shared_ptr<AudioClip> clip = AudioClip::Create("horn", 2.0f);
  // The time scale outlives a test, so the value set by the pitch cases is undone here.
  ~AudioSourceTest() override { Time::timeScale = 1.0f; }

  AudioSource* Source() {
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = clip.get();
    return s;
  }
  // Frames of 0.1 s until the source stops; -1 when it still plays after 20 s.
  int FramesUntilSilent(AudioSource* s) {
    // The limit keeps a source that never stops from hanging the test.
    for (int i = 1; i <= 200; ++i) {
      tw.StepFrames(1, 0.1f);
      if (!s->isPlaying()) return i;
    }
    return -1;
  }
};

TEST_F(AudioSourceTest,
       a_clip_plays_for_its_length_over_the_absolute_pitch_whatever_the_time_scale) {
  // Frames are the 2 s length over the absolute pitch, in steps of 0.1 s: pitch 0.5 gives 4 s, or
  // 40 frames. The time scale does not enter, so even 0 leaves 20.
  const struct {
    float pitch, timeScale;
    int frames;  // of 0.1 s
  } cases[] = {{1.0f, 1.0f, 20},  {2.0f, 1.0f, 10}, {0.5f, 1.0f, 40},
               {-1.0f, 1.0f, 20}, {1.0f, 0.1f, 20}, {1.0f, 0.0f, 20}};
  for (const auto& c : cases) {
    Time::timeScale = c.timeScale;
    AudioSource* s = Source();
    s->SetPitch(c.pitch);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(FramesUntilSilent(s), c.frames, 1)
        << "pitch " << c.pitch << " time scale " << c.timeScale;
  }
}

TEST_F(AudioSourceTest, global_pause_holds_the_sound_in_place_and_pause_silences_it) {
  AudioSource* s = Source();
  s->Play();
  tw.StepSeconds(1.0f, 0.1f);
  // The global pause freezes the position at 1 s but the source still counts as playing; the
  // remaining 1 s then takes 10 frames.
  AudioListener::SetPause(true);
  tw.StepSeconds(5.0f, 0.1f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.0f, 0.11f);
  AudioListener::SetPause(false);
  EXPECT_NEAR(FramesUntilSilent(s), 10, 1);

  s->Play();
  // The source's own pause does make isPlaying false. It was paused at the very start, so all 20
  // frames are left after UnPause.
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  tw.StepSeconds(5.0f, 0.1f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(FramesUntilSilent(s), 20, 1);
}

TEST_F(AudioSourceTest, loops_one_shots_and_an_inactive_object) {
  AudioSource* s = Source();
  s->loop = true;
  s->Play();
  // Seven seconds are three full passes of the 2 s clip plus 1 s.
  tw.StepSeconds(7.0f, 0.1f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.0f, 0.11f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());

  auto beep = AudioClip::Create("beep", 0.5f);
  // The loop flag is still on, yet the one-shot ends after its own 0.5 s.
  s->PlayOneShot(beep.get());
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(FramesUntilSilent(s), 5, 1);

  s->Play();
  s->gameObject->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->Play();  // a source on an inactive object stays silent
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, mute_volume_and_the_global_volume_fold_into_what_is_heard) {
  AudioSource* s = Source();
  s->SetVolume(0.5f);
  AudioListener::SetVolume(0.5f);
  // Source and global volume multiply: 0.5 times 0.5.
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.25f);
  s->mute = true;
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.0f);
  // Values above 1 are clamped to 1.
  AudioListener::SetVolume(7.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  // A new world starts with the global switches back at their defaults.
  AudioListener::SetPause(true);
  tw.Restart();
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, play_on_awake_starts_when_the_object_is_shown) {
  auto* go = GameObject::Create("music");
  // Hidden first, so that the clip is assigned before the object is shown and starts to play.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = clip.get();
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  // A clip that is gone stops the sound rather than failing.
  clip.reset();
  tw.StepFrames(1);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace tv
