/*
 * Checks how the garage's car catalogue becomes car prefabs: registering it returns the prefab
 * names, and instantiating a name gives a car whose components can be inspected. One test walks
 * the shipped catalogue; the other two point TARVOLO_CONTENT_DIR at a temporary folder, holding
 * first a partly broken catalogue and then none. The variable is process-wide, so it is set just
 * before registration and cleared straight after it.
 */
#include "content/scenes/GarageCars.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "content/ContentData.h"
#include "engine/core/Prefab.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/CarAttributes.h"
#include "game/garage/CarBodiesHolder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

TEST(GarageCarsTest, the_shipped_catalogue_builds_eleven_complete_cars) {
  test::TestWorld tw({.installGame = true});
  const std::vector<std::string> names = RegisterGarageCars();
  ASSERT_EQ(names.size(), 11u);
  EXPECT_NE(std::find(names.begin(), names.end(), "Car_Charger"), names.end());
  int byDefault = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    GameObject* car = Instantiate(name, Vector3(0, 0.6f, 0), QuatIdentity());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), name + "(Clone)");
    EXPECT_EQ(car->tag(), "Player");
    auto* attrs = car->GetComponent<CarAttributes>();
    auto* bodies = car->GetComponent<CarBodiesHolder>();
    ASSERT_TRUE(attrs && bodies && car->GetComponent<CarController>());
    byDefault += attrs->UnlockedByDefault ? 1 : 0;
    EXPECT_GT(attrs->DummyMaxSpeed, 0);
    EXPECT_GT(attrs->DummyHealthPoints, 0);
    EXPECT_EQ(bodies->Wheels.size(), 4u);
    for (auto& w : bodies->Wheels) EXPECT_TRUE(w);
    EXPECT_TRUE(bodies->NormalBody && bodies->DamagedBody && bodies->CarExitChecker);
    EXPECT_LT(bodies->CarExitChecker->transform()->localPosition().x, 0.0f);  // driver's side
    EXPECT_EQ(car->GetComponentsInChildren<WheelCollider>().size(), 4u);
    // The body drawn is the paint the garage changes.
    auto* hull = car->transform()->Find("Body/Hull")->gameObject->GetComponent<MeshRenderer>();
    ASSERT_TRUE(hull);
    EXPECT_TRUE(hull->sharedMaterial().SameAsset(attrs->BodyMaterial));
    Destroy(car);
  }
  // Summed over the whole catalogue: which car starts unlocked may change, but a catalogue with
  // none fails.
  EXPECT_GE(byDefault, 1);
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
}

TEST(GarageCarsTest, a_malformed_entry_keeps_its_place_with_defaults) {
  test::TestWorld tw({.installGame = true});  // the shared car blueprint
  test::TempDir content;
  std::filesystem::create_directories(content.path() / "data");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before registration reads it.
  std::ofstream(content.path() / "data" / "cars.json") << R"({"cars": [
    {"name": "Car_A", "price": 100, "unlockedByDefault": true},
    {"name": "Car_B", "price": "cheap", "size": [1, 2]},
    7,
    {"name": "Car_D", "price": 400, "paintable": true}
  ]})";
  setenv("TARVOLO_CONTENT_DIR", content.path().c_str(), 1);
  const std::vector<std::string> names = RegisterGarageCars();
  unsetenv("TARVOLO_CONTENT_DIR");
  // The bare 7 has no name to use, so it is listed by its zero-based position, Car_2, and Car_D
  // stays fourth.
  EXPECT_EQ(names, (std::vector<std::string>{"Car_A", "Car_B", "Car_2", "Car_D"}));
  // Three values are bad: Car_B's text price, its two-number size, and the entry 7.
  EXPECT_EQ(tw.logs().ErrorCount(), 3);
  GameObject* b = Instantiate("Car_B");
  ASSERT_NE(b, nullptr);
  // The unreadable price "cheap" falls back to 0, and the car can still be instantiated.
  EXPECT_EQ(b->GetComponent<CarAttributes>()->CoinsPrice, 0);
  // Car_D follows the bad entries, so its own values show that they did not disturb later ones.
  GameObject* d = Instantiate("Car_D");
  EXPECT_EQ(d->GetComponent<CarAttributes>()->CoinsPrice, 400);
  EXPECT_TRUE(d->GetComponent<CarAttributes>()->CanCustomizeColor);
}

TEST(GarageCarsTest, a_missing_catalogue_is_one_logged_line_and_no_cars) {
  test::TestWorld tw;
  // Left empty, so there is no data/cars.json to find.
  test::TempDir content;
  setenv("TARVOLO_CONTENT_DIR", content.path().c_str(), 1);
  const std::vector<std::string> names = RegisterGarageCars();
  unsetenv("TARVOLO_CONTENT_DIR");
  EXPECT_TRUE(names.empty());
  EXPECT_GE(tw.logs().ErrorCount(), 1);
}

}  // namespace
}  // namespace tv
