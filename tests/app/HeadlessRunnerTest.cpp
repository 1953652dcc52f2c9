/*
 * Checks the runner that steps the game world frame by frame without a window: loading scenes,
 * moving time, restarting and choosing the wall clock. Each case makes its own HeadlessRunner and
 * calls StartWorld before it loads a scene or runs frames. Results are read from engine-wide state
 * such as SceneManager, Time and DateTime, not from the runner.
 */
#include "app/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "game/profile/PlayerInventory.h"
#include "tests/app/QaLabScene.h"
#include "tests/testkit/TestWorld.h"

namespace tv::test {
namespace {

class HeadlessRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetStderr(false);
    DataFolder::Set(dir.path());
  }
  void TearDown() override {
    Debug::OpenLogFile({});
    Debug::SetStderr(true);
  }
  TempDir dir;
  LogCapture logs;
};

TEST_F(HeadlessRunnerTest, an_unknown_scene_is_one_logged_error_and_the_current_scene_stays) {
  HeadlessRunner r(60, 1);
  r.StartWorld();
  ASSERT_TRUE(r.LoadScene("Garage"));
  // Taken after Garage has loaded, so only errors from the failed load and the two frames after it
  // are counted.
  const int errors = logs.ErrorCount();
  EXPECT_FALSE(r.LoadScene("NoSuchScene"));
  r.RunFrames(2);
  EXPECT_EQ(logs.ErrorCount(), errors + 1);
  ASSERT_TRUE(SceneManager::GetActiveScene());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Garage");
}

TEST_F(HeadlessRunnerTest, a_scene_started_directly_has_the_profile_once) {
  HeadlessRunner r(60, 1);
  r.StartWorld();
  ASSERT_TRUE(r.LoadScene("Garage"));
  ASSERT_TRUE(PlayerInventory::Instance);
  ASSERT_TRUE(r.LoadScene("Privacy"));  // the first scene would build another copy
  ASSERT_TRUE(r.LoadScene("Garage"));
  EXPECT_EQ(FindObjectsOfType<PlayerInventory>().size(), 1u);
}

TEST_F(HeadlessRunnerTest, each_frame_moves_real_and_game_time_by_one_over_fps) {
  HeadlessRunner r(50, 1);
  r.StartWorld();
  // Only the difference is checked, so the counters need not start at zero: 25 frames at 50 a
  // second make 25 / 50 = 0.5 s.
  const double before = Time::realtimeSinceStartup;
  const long frames = Time::frameCount;
  r.RunFrames(25);
  EXPECT_NEAR(Time::realtimeSinceStartup - before, 0.5, 1e-6);
  EXPECT_EQ(Time::frameCount - frames, 25);
}

TEST_F(HeadlessRunnerTest, restart_sends_quit_and_starts_the_first_scene_in_a_new_world) {
  HeadlessRunner r(60, 1, InstallQaLab);
  r.StartWorld();
  ASSERT_TRUE(r.LoadScene("Lab"));
  // A value other than the default 0 lets the last check tell a new probe from the old one.
  FindObjectOfType<QaProbe>()->count = 5;
  ASSERT_TRUE(r.Restart());
  EXPECT_TRUE(logs.Contains("probe heard quit"));
  ASSERT_TRUE(SceneManager::GetActiveScene());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
  // Boot holds no probe, so Lab is loaded again before one is looked up.
  ASSERT_TRUE(r.LoadScene("Lab"));
  EXPECT_EQ(FindObjectOfType<QaProbe>()->count, 0);  // nothing of the old world is left
}

TEST_F(HeadlessRunnerTest, scripted_runs_start_on_a_fixed_date_and_a_played_game_on_today) {
  const auto secondsFromNow = [] {
    return std::llabs(DateTime::Now().ticks - RealClock().LocalWallTicks()) / kTicksPerSecond;
  };
  {
    // The inner block destroys this runner before the next one is made. Three frames at 60 a
    // second are 0.05 s, so the date still shows the full second it started on.
    HeadlessRunner scripted(60, 1);
    scripted.StartWorld();
    scripted.RunFrames(3);
    EXPECT_EQ(DateTime::Now().ToString(), "2026-01-01 12:00:00");
  }
  HeadlessRunner played(60, 1);
  played.SetRealWallClock(true);
  played.StartWorld();
  EXPECT_LE(secondsFromNow(), 2);
  played.RunFrames(600);  // ten seconds of game time in no time: the date stays today's
  // A date that followed game time would now be about ten seconds ahead, well past the limit of 2.
  EXPECT_LE(secondsFromNow(), 2);
}

}  // namespace
}  // namespace tv::test
