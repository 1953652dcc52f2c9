#include <gtest/gtest.h>

#include "content/ContentData.h"
#include "content/Game.h"
#include "content/scenes/AppLifetime.h"
#include "engine/core/World.h"
#include "game/gameplay/SharedObject.h"
#include "game/profile/PlayerInventory.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

TEST(AppLifetimeTest, shipped_profile_data_never_wipes_players_and_starts_them_with_cash) {
  test::LogCapture logs;
  const auto data = LoadContentData("profile.json");
  ASSERT_TRUE(data.contains("PlayerInventory"));
  const auto& p = data["PlayerInventory"];
  ASSERT_TRUE(p.contains("DeleteAll"));
  EXPECT_EQ(p["DeleteAll"], false);  // true would wipe every player's profile at every launch
  ASSERT_TRUE(p["InitialCoins"].is_number_integer());
  EXPECT_GT(p["InitialCoins"].get<int>(), 0);
  EXPECT_EQ(logs.ErrorCount(), 0);
}

TEST(AppLifetimeTest, first_scene_builds_one_profile_and_one_car_record_that_outlive_every_load) {
  test::TestWorld tw({.installGame = true});
  StartGame();
  tw.StepFrames(2);
  ASSERT_TRUE(PlayerInventory::Instance);
  ASSERT_TRUE(SharedObject::Instance);
  EXPECT_EQ(PlayerInventory::Instance->gameObject->name(), "PlayerInventory");
  EXPECT_EQ(SharedObject::Instance->gameObject->name(), "SharedObject");
  const int initial = LoadContentData("profile.json")["PlayerInventory"]["InitialCoins"].get<int>();
  EXPECT_EQ(PlayerInventory::Instance->InitialCoins, initial);
  EXPECT_FALSE(PlayerInventory::Instance->DeleteAll);
  EXPECT_EQ(PlayerInventory::Instance->UpdateCash(0), initial);
  SharedObject::Instance->CarIndex = 3;

  // Back to the first scene and on: still one of each, the same ones, nothing wiped.
  for (const char* scene : {"Garage", "Privacy", "MainGameScene"}) {
    SCOPED_TRACE(scene);
    tw.LoadScene(scene);
    tw.StepFrames(1);
    EXPECT_EQ(FindObjectsOfType<PlayerInventory>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<SharedObject>().size(), 1u);
    ASSERT_TRUE(PlayerInventory::Instance);
    EXPECT_EQ(PlayerInventory::Instance->GetCash(), initial);
    EXPECT_EQ(SharedObject::Instance->CarIndex, 3);
  }
}

TEST(AppLifetimeTest, a_test_can_build_the_objects_into_the_scene_it_starts) {
  test::TestWorld tw;
  SceneManager::SetBuildList({{"Direct", [](Scene& s) { BuildAppLifetimeObjects(s); }}});
  tw.LoadScene("Direct");
  ASSERT_TRUE(PlayerInventory::Instance);
  EXPECT_EQ(PlayerInventory::Instance->gameObject->scene(), SceneManager::GetSceneByName("Direct"));
  EXPECT_TRUE(SharedObject::Instance);
}

}  // namespace
}  // namespace tv
