#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "content/ContentData.h"
#include "content/Game.h"
#include "content/scenes/AppLifetime.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/SceneFile.h"
#include "game/gameplay/SharedObject.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// The shipped file's own profile values, as a player's first launch reads them.
scenefile::Json ShippedProfile() {
  scenefile::Json doc;
  EXPECT_TRUE(scenefile::ReadFile(ContentFolder() / "scenes" / "AppLifetime.json", doc));
  for (const auto& o : doc["objects"])
    if (o["name"] == "PlayerInventory") return o["components"][0]["fields"];
  return scenefile::Json::object();
}

TEST(AppLifetimeTest, shipped_profile_data_never_wipes_players_and_starts_them_with_cash) {
  test::LogCapture logs;
  const auto p = ShippedProfile();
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
  ASSERT_TRUE(AdManager::Instance);
  EXPECT_EQ(PlayerInventory::Instance->gameObject->name(), "PlayerInventory");
  EXPECT_EQ(SharedObject::Instance->gameObject->name(), "SharedObject");
  const int initial = ShippedProfile()["InitialCoins"].get<int>();
  EXPECT_EQ(PlayerInventory::Instance->InitialCoins, initial);
  EXPECT_FALSE(PlayerInventory::Instance->DeleteAll);
  EXPECT_EQ(PlayerInventory::Instance->UpdateCash(0), initial);
  SharedObject::Instance->CarIndex = 3;
  PlayerInventory::Instance->SetLastSelectedCar(3);  // the garage shares the car it shows

  // Back to the first scene and on: still one of each, the same ones, nothing wiped.
  for (const char* scene : {"Garage", "Privacy", "MainGameScene"}) {
    SCOPED_TRACE(scene);
    tw.LoadScene(scene);
    tw.StepFrames(1);
    EXPECT_EQ(FindObjectsOfType<PlayerInventory>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<SharedObject>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AdManager>().size(), 1u);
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

// The banner of a second copy: shown, with a log line, only when another copy holds the folder,
// and still there after a scene change.
class ReadOnlyCopyBanner : public ::testing::TestWithParam<bool> {};

TEST_P(ReadOnlyCopyBanner, shows_only_when_another_copy_holds_the_data_folder) {
  const bool otherCopy = GetParam();
  test::TestWorld tw;
  int other = -1;
  if (otherCopy) {  // the first copy's lock, held from another open file as its process would
    DataFolder::Release();
    other = ::open((tw.dataDir() / "tarvolo.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    DataFolder::Set(tw.dataDir());
  }
  ASSERT_EQ(DataFolder::IsReadOnlyCopy(), otherCopy);
  test::LogCapture logs;
  SceneManager::SetBuildList(
      {{"Direct", [](Scene& s) { BuildAppLifetimeObjects(s); }}, {"Next", [](Scene&) {}}});
  tw.LoadScene("Direct");
  tw.StepFrames(1);
  for (const char* scene : {"Direct", "Next"}) {
    SCOPED_TRACE(scene);
    if (std::string(scene) == "Next") {
      tw.LoadScene("Next");
      tw.StepFrames(1);
    }
    GameObject* banner = GameObject::Find("Banner");
    if (otherCopy) {
      ASSERT_TRUE(banner);
      EXPECT_TRUE(banner->activeInHierarchy());
      EXPECT_EQ(banner->parentObject()->name(), "ReadOnlyCopyNotice");
    } else {
      EXPECT_EQ(banner, nullptr);  // inactive objects are not found: nothing on screen
    }
  }
  EXPECT_EQ(logs.Count("this copy saves nothing"), otherCopy ? 1 : 0);
  if (other >= 0) {
    ::close(other);
    DataFolder::Set(tw.dataDir());
  }
}

INSTANTIATE_TEST_SUITE_P(Folder, ReadOnlyCopyBanner, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "second_copy" : "sole_copy"; });

}  // namespace
}  // namespace tv
