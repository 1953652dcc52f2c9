#include <gtest/gtest.h>

#include <string>

#include "content/CourseBuilder.h"
#include "content/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LevelFinish.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ScenesController.h"
#include "game/gameplay/TrackGenerator.h"
#include "game/garage/HUDColorApplier.h"
#include "platform/vehicle/CarController.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct CareerLevelsTest : ::testing::Test {
  test::TestWorld tw{test::TestWorldOptions{.installGame = true}};
};

// Every career level of the shipped scene: its course is built, the car starts on the road, the
// finish stands at the course's end with the right target, and nothing logs an error.
TEST_F(CareerLevelsTest, each_level_builds_its_course_with_the_finish_at_the_end) {
  const char* kClasses[] = {
      "levelcomplete",  "lvlmision2",    "levelmision3", "scoremissioncomplete", "scoremission5",
      "levelmission_6", "levelmission7", "LEVELMISION8", "LVLMISSION9",          "levelcomplete10"};
  const int kTargets[] = {3000, 5000, 5000, 5000, 10000, 15000, 20000, 25000, 30000, 35000};
  float lastLength = 0;
  for (int level = 0; level < 10; ++level) {
    SCOPED_TRACE(level);
    tw.logs().Clear();
    PlayerPrefs::SetInt("Mode", 1);
    PlayerPrefs::SetInt("levelNo", level);
    tw.LoadScene("MainGameScene");
    tw.StepSeconds(2);
    EXPECT_EQ(tw.logs().ErrorCount(), 0);

    if (level == 4) {
      // The endless straight: segments laid ahead of the car, the finish far down the line.
      auto* track = FindObjectOfType<TrackGenerator>();
      ASSERT_TRUE(track);
      EXPECT_EQ(track->activeTracks.size(), static_cast<size_t>(track->tracksOnScreen));
      EXPECT_TRUE(FindObjectsOfType<CourseBuilder>().empty());
      EXPECT_EQ(MiniGameController::Instance->TargetScore->text, "10000");
      continue;
    }
    auto courses = FindObjectsOfType<CourseBuilder>();
    ASSERT_EQ(courses.size(), 1u);  // the other nine levels are gone
    CourseBuilder* course = courses[0];
    EXPECT_EQ(course->gameObject->name(), "Level" + std::to_string(level));
    const auto line = course->CentreLine();
    ASSERT_GE(line.size(), 2u);
    // Longer courses for higher targets.
    EXPECT_GE(course->length(), lastLength);
    lastLength = course->length();

    GameObject* finishObject = course->transform->Find("Finish")->gameObject;
    auto* finish = static_cast<LevelFinish*>(
        finishObject->GetComponent(*ClassInfo::FindByName(kClasses[level])));
    ASSERT_TRUE(finish);
    EXPECT_LT(Distance(finishObject->transform()->position(), line.back()), 15.0f);
    EXPECT_EQ(MiniGameController::Instance->TargetScore->text, std::to_string(kTargets[level]));

    // No side wall reaches into the road anywhere along the line (sampled every 4 m).
    int blocked = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Vector3 a = line[i], b = line[i + 1];
      const Vector3 d = Normalized(b - a);
      const Vector3 right(d.z, 0, -d.x);
      const float len = Distance(a, b);
      for (float s = 0; s < len; s += 4) {
        const Vector3 p = a + d * s + Vector3(0, 0.5f, 0);
        for (float dir : {-1.0f, 1.0f}) {
          RaycastHit hit;
          if (Physics::Raycast(p, right * dir, hit, course->width * 0.5f - 1.0f) &&
              hit.collider->gameObject->name().starts_with("Wall"))  // props may stand on it
            ++blocked;
        }
      }
    }
    EXPECT_EQ(blocked, 0);

    // The car stands on the first stretch, and walls close the road on both sides there.
    GameObject* car = ScenesController::Instance->tempCar.get();
    ASSERT_TRUE(car);
    const Vector3 p = car->transform()->position();
    EXPECT_NEAR(p.x, line[0].x, course->width * 0.5f);
    EXPECT_GT(p.z, line[0].z);
    for (float dir : {-1.0f, 1.0f}) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(p + Vector3(0, 0.2f, 0), Vector3(dir, 0, 0), hit, 40));
      EXPECT_NEAR(hit.distance, course->width * 0.5f, 1.5f);
    }
  }
}

// The endless straight lays its pieces ahead and takes them away behind: the piece the car is on,
// and its walls, must still be there however far it has driven (they went from under it once).
TEST_F(CareerLevelsTest, endless_straight_keeps_its_walls_beside_the_car_as_it_drives_on) {
  PlayerPrefs::SetInt("Mode", 1);
  PlayerPrefs::SetInt("levelNo", 4);
  tw.LoadScene("MainGameScene");
  tw.StepSeconds(1);
  CarController* car = CarController::ActivePlayerVehicle();
  ASSERT_TRUE(car);
  car->externalController = true;
  car->gasInput = 1;
  float lastZ = -1e9f;
  for (int second = 0; second < 20; ++second) {
    tw.StepSeconds(1);
    const Vector3 p = car->transform->position();
    SCOPED_TRACE(p.z);
    EXPECT_GT(p.z, lastZ);
    lastZ = p.z;
    for (float dir : {-1.0f, 1.0f}) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(p + Vector3(0, 0.5f, 0), Vector3(dir, 0, 0), hit, 40));
      EXPECT_NEAR(std::abs(hit.point.x), 15.0f, 0.6f);
    }
  }
  EXPECT_GT(lastZ, 400.0f);  // well past the pieces laid at the start
}

// The drift counter's backings take the paint the garage passes to the HUD; the score and the
// multiplier on them stay readable whatever the paint (white text on a white backing hid them).
TEST_F(CareerLevelsTest, any_hud_paint_leaves_the_drift_score_readable) {
  PlayerPrefs::SetInt("Mode", 1);
  PlayerPrefs::SetInt("levelNo", 0);
  tw.LoadScene("MainGameScene");
  tw.StepFrames(2);
  ASSERT_TRUE(HUDColorApplier::Instance);
  GameObject* ui = GameObject::Find("GameplayUI");
  ASSERT_TRUE(ui);
  const auto part = [&](const char* name) -> GameObject* {
    Transform* t = ui->transform()->Find(std::string("Canvas/HUD/DriftCounter/") + name);
    return t ? t->gameObject : nullptr;
  };
  const auto luminance = [](const Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  };
  for (const Color paint : {Color::white(), Color(1, 0.9f, 0.1f, 1), Color(0.1f, 0.3f, 0.85f, 1),
                            Color(0.05f, 0.05f, 0.05f, 1)}) {
    HUDColorApplier::Instance->ApplyColor(paint);
    tw.StepFrames(1);
    for (const auto& [text, backing] :
         {std::pair{"DriftScore", "DriftScoreBG"}, std::pair{"Multiplier", "MultiplierImage"}}) {
      SCOPED_TRACE(std::string(text) + " on paint " + std::to_string(paint.r) + "," +
                   std::to_string(paint.g) + "," + std::to_string(paint.b));
      GameObject* t = part(text);
      GameObject* b = part(backing);
      ASSERT_TRUE(t && b);
      // Drawn under its text: an opaque backing drawn later would cover it.
      EXPECT_LT(b->transform()->GetSiblingIndex(), t->transform()->GetSiblingIndex());
      EXPECT_EQ(b->GetComponent<Image>()->color, paint);  // the backing is tinted ...
      // ... and the text stands apart from it.
      EXPECT_GT(std::abs(luminance(t->GetComponent<Text>()->color) - luminance(paint)), 0.45f);
    }
  }
}

TEST_F(CareerLevelsTest, a_layout_that_is_missing_builds_nothing_and_says_so_once) {
  tw.LoadScene("Garage");
  GameObject* go = GameObject::Create("Broken");
  go->SetActive(false);
  auto* course = go->AddComponent<CourseBuilder>();
  course->layout = "career/none.json";
  tw.logs().Clear();
  go->SetActive(true);
  EXPECT_GE(tw.logs().ErrorCount(), 1);
  EXPECT_LE(tw.logs().ErrorCount(), 2);  // the missing file, and that no course was built
  EXPECT_FALSE(go->transform()->Find("Course"));
  EXPECT_TRUE(course->CentreLine().empty());
  EXPECT_FLOAT_EQ(course->length(), 0);
  tw.StepFrames(2);
}

}  // namespace
}  // namespace tv
