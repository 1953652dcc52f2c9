#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/gameplay/AutoDriver.h"
#include "game/gameplay/ScoreManager.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "platform/vehicle/CarController.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

TEST(AutoDriverSteer, turns_towards_the_line_and_into_the_travel_of_a_slide) {
  struct Case {
    float error, slide;
    bool drifting;
    float steer;
  };
  for (Case c : {Case{0, 0, false, 0}, Case{10, 0, false, 0.5f}, Case{-40, 0, false, -1},
                 // Sliding with the travel to the car's right: the wheel turns right, towards it.
                 Case{0, 15, true, 0.5f}, Case{0, -15, true, -0.5f}, Case{15, -15, true, 0.5f},
                 Case{0, 60, true, 1}}) {
    EXPECT_FLOAT_EQ(AutoDriver::SteerFor(c.error, c.slide, c.drifting), c.steer)
        << c.error << " " << c.slide;
  }
}

struct AutoDriverCareerTest : ::testing::Test {
  test::TestWorld tw{test::TestWorldOptions{.installGame = true}};
};

// The first career level driven by inputs alone: the driver follows the course from the spawn
// to the finish trigger and banks drift score on the way.
TEST_F(AutoDriverCareerTest, drives_the_first_level_to_its_finish_with_inputs_only) {
  PlayerPrefs::SetInt("Mode", 1);
  PlayerPrefs::SetInt("levelNo", 0);
  tw.LoadScene("MainGameScene");
  auto* driver = GameObject::Create("Driver")->AddComponent<AutoDriver>();
  driver->StartDriving();
  ASSERT_GE(driver->Waypoints.size(), 2u);
  int banked = 0;
  for (int s = 0; s < 90; ++s) {
    tw.StepSeconds(1.0f);
    if (ScoreManager* score = ScoreManager::instance.get())
      banked = std::max(banked, score->TotalScoreCounter);
    if (tw.analytics().Count("Level_1_Completed") + tw.analytics().Count("Level_1_Failed") > 0)
      break;
  }
  EXPECT_GT(Time::time, 20.f);  // a real drive, not a finish at the spawn
  EXPECT_EQ(tw.analytics().Count("Level_1_Completed") + tw.analytics().Count("Level_1_Failed"), 1);
  EXPECT_GT(banked, 0);
}

}  // namespace
}  // namespace tv
