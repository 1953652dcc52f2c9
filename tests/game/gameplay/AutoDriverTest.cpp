#include <gtest/gtest.h>

#include <string>

#include "content/ContentData.h"
#include "engine/core/GameObject.h"
#include "engine/io/Json.h"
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

// Settings by name, as the level data and the command line give them: the known ones are set,
// anything else is said once and skipped.
TEST_F(AutoDriverCareerTest, settings_by_name_set_known_floats_and_skip_the_rest) {
  auto* driver = GameObject::Create("Driver")->AddComponent<AutoDriver>();
  tw.logs().Clear();
  EXPECT_TRUE(driver->Apply({{"driftAngle", 35.5f}, {"cruiseSpeed", 90}}));
  EXPECT_FLOAT_EQ(driver->driftAngle, 35.5f);
  EXPECT_FLOAT_EQ(driver->cruiseSpeed, 90);
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
  // A typo, and a field that is not a setting: both skipped, the good one still set.
  EXPECT_FALSE(driver->Apply({{"driftAngel", 1}, {"driving", 1}, {"topSpeed", 120}}));
  EXPECT_FLOAT_EQ(driver->topSpeed, 120);
  EXPECT_FALSE(driver->driving);
  EXPECT_EQ(tw.logs().ErrorCount(), 2);
  EXPECT_TRUE(tw.logs().Contains("AutoDriver: no setting 'driftAngel'"));
}

// Each career level's own tuning reaches the driver when it starts; other modes keep the defaults.
TEST_F(AutoDriverCareerTest, a_career_level_starts_the_driver_on_its_own_tuning) {
  const auto data = LoadContentData("career/autopilot.json");
  ASSERT_TRUE(data.contains("levels"));
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    PlayerPrefs::SetInt("Mode", 1);
    PlayerPrefs::SetInt("levelNo", level - 1);
    auto* fresh = GameObject::Create("Fresh")->AddComponent<AutoDriver>();
    const AutoDriver::Tuning tuning = AutoDriver::CourseTuning();
    const auto entry = data["levels"].find(std::to_string(level));
    if (entry == data["levels"].end()) {
      EXPECT_TRUE(tuning.settings.empty() && tuning.sections.empty());
      continue;
    }
    EXPECT_EQ(tuning.settings.size() + (entry->contains("sections") ? 1 : 0), entry->size());
    EXPECT_EQ(tuning.sections.size(),
              entry->contains("sections") ? (*entry)["sections"].size() : 0u);
    for (const auto& [name, value] : tuning.settings) {
      EXPECT_FLOAT_EQ(value, (*entry)[name].get<float>()) << name;
      EXPECT_TRUE(fresh->Apply({{name, value}})) << name;
    }
  }
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
  PlayerPrefs::SetInt("Mode", 4);
  EXPECT_TRUE(AutoDriver::CourseTuning().settings.empty());
}

// A tuning read from data: numbers by name, sections in rising order; what is not is said once
// and skipped, and a section out of order ends the list rather than jumping back.
TEST_F(AutoDriverCareerTest, a_tuning_from_data_keeps_numbers_and_rising_sections) {
  const auto parse = [](const char* text) {
    return AutoDriver::TuningFrom(*ParseJson(text), "test");
  };
  tw.logs().Clear();
  AutoDriver::Tuning t = parse(
      R"({"driftAngle": 34, "sections": [{"at": 100, "topSpeed": 120}, {"at": 300, "gateLead": 1}]})");
  ASSERT_EQ(t.settings.size(), 1u);
  EXPECT_EQ(t.settings[0].first, "driftAngle");
  ASSERT_EQ(t.sections.size(), 2u);
  EXPECT_FLOAT_EQ(t.sections[1].first, 300);
  EXPECT_EQ(t.sections[1].second[0].first, "gateLead");
  EXPECT_EQ(tw.logs().ErrorCount(), 0);

  t = parse(R"({"driftAngle": "wide", "sections": [{"at": 300}, {"at": 100, "topSpeed": 1}]})");
  EXPECT_TRUE(t.settings.empty());
  EXPECT_EQ(t.sections.size(), 1u);
  EXPECT_EQ(tw.logs().ErrorCount(), 2);
  EXPECT_TRUE(parse("[1, 2]").settings.empty());
}

// A section's settings take over once the car is that far down the line, not before.
TEST_F(AutoDriverCareerTest, a_section_takes_over_where_the_line_reaches_it) {
  PlayerPrefs::SetInt("Mode", 1);
  PlayerPrefs::SetInt("levelNo", 0);
  tw.LoadScene("MainGameScene");
  auto* driver = GameObject::Create("Driver")->AddComponent<AutoDriver>();
  driver->GiveTuning({{{"cruiseSpeed", 95}}, {{150, {{"cruiseSpeed", 77}}}}});
  driver->StartDriving();
  EXPECT_FLOAT_EQ(driver->cruiseSpeed, 95);
  while (driver->travelled() < 140 && Time::time < 60) tw.StepFrames(1);
  EXPECT_EQ(driver->section(), 0);
  EXPECT_FLOAT_EQ(driver->cruiseSpeed, 95);
  while (driver->travelled() < 160 && Time::time < 60) tw.StepFrames(1);
  EXPECT_EQ(driver->section(), 1);
  EXPECT_FLOAT_EQ(driver->cruiseSpeed, 77);
}

// Once the HUD shows the target banked, the driver takes no more risks: no handbrake, and no
// more than its cruising speed.
TEST_F(AutoDriverCareerTest, with_the_target_banked_it_cruises_to_the_finish_without_sliding) {
  PlayerPrefs::SetInt("Mode", 1);
  PlayerPrefs::SetInt("levelNo", 0);
  tw.LoadScene("MainGameScene");
  tw.StepFrames(2);                                  // the finish writes its target onto the HUD
  ScoreManager::instance->TotalScoreCounter = 4000;  // over level 1's 3000
  auto* driver = GameObject::Create("Driver")->AddComponent<AutoDriver>();
  driver->StartDriving();
  CarController* car = CarController::ActivePlayerVehicle();
  ASSERT_TRUE(car);
  float fastest = 0;
  for (int frame = 0; frame < 60 * 40 && tw.analytics().Count("Level_1_Completed") == 0; ++frame) {
    tw.StepFrames(1);
    EXPECT_EQ(car->handbrakeInput, 0) << Time::time;
    fastest = std::max(fastest, car->speed());
  }
  EXPECT_EQ(tw.analytics().Count("Level_1_Completed"), 1);
  EXPECT_LE(fastest, driver->cruiseSpeed + 5);
  EXPECT_GT(fastest, driver->cruiseSpeed - 20);
}

// An idle chain is kept alive with a slide where the keep rules say it is worth it: multiplied
// (multKeep), or with a gate within reach (gateKeep). Elsewhere the driver leaves it to bank.
TEST_F(AutoDriverCareerTest, an_idle_chain_is_kept_alive_only_where_it_is_worth_keeping) {
  struct Case {
    const char* what;
    int multiplier;
    float multKeep, gateKeep, gateKeepReach;
    bool slides;
  };
  for (const Case c : {Case{"multiplied, kept", 2, 0.5f, 0, 200, true},
                       Case{"not multiplied", 1, 0.5f, 0, 200, false},
                       Case{"a gate in reach", 1, 0, 0.5f, 1e6f, true},
                       Case{"no gate in reach", 1, 0, 0.5f, 0, false}}) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::SetInt("Mode", 1);
    PlayerPrefs::SetInt("levelNo", 1);  // a course with gates
    tw.LoadScene("MainGameScene");
    tw.StepFrames(2);
    auto* driver = GameObject::Create("Driver")->AddComponent<AutoDriver>();
    // No slide of its own: only a keep rule can pull the handbrake.
    driver->GiveTuning({{{"driftEntrySpeed", 999},
                         {"gateReach", 0},
                         {"chainMinSpeed", 40},
                         {"multKeep", c.multKeep},
                         {"gateKeep", c.gateKeep},
                         {"gateKeepReach", c.gateKeepReach}},
                        {}});
    driver->StartDriving();
    CarController* car = CarController::ActivePlayerVehicle();
    ASSERT_TRUE(car);
    while (car->speed() < 50 && Time::time < 30) tw.StepFrames(1);
    ScoreManager* score = ScoreManager::instance.get();
    score->ScoreCounter = 300;  // a chain just ended, not yet banked
    score->ScoreMultiplier = c.multiplier;
    score->ScoreCounterTimeout = 0;
    bool pulled = false;
    for (int frame = 0; frame < 90 && !pulled; ++frame) {
      tw.StepFrames(1);
      pulled = car->handbrakeInput > 0;
    }
    EXPECT_EQ(pulled, c.slides);
  }
}

}  // namespace
}  // namespace tv
