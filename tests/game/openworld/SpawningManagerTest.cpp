/*
 * Checks the pool of parked cars and the follower that keeps the spawn holders beside the player.
 * SpawnFromPool takes a car off the Cars list, detaches it, places it like the given transform and
 * activates it; ReturnMeToPool parks a car again, inactive under Pool. One manager, reached
 * through SpawningManager::instance, lives on across scene loads, and a later one gives way to it.
 * Tests that build several managers in turn therefore have to remove the old one first.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/io/Random.h"
#include "game/gameplay/ScoreManager.h"
#include "game/openworld/SpawnHoldersFollower.h"
#include "game/openworld/SpawningManager.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct SpawningManagerTest : ::testing::Test {
  test::TestWorld tw;
  GameObject* pool = nullptr;
  std::vector<GameObject*> cars;

  // Static, so the scene builders can call it without a fixture. Either output pointer may be
  // null, and `carsOut` is appended to, not replaced.
  static SpawningManager* MakeManager(GameObject** poolOut, std::vector<GameObject*>* carsOut,
                                      int n) {
    World::ConstructionScope scope;
    GameObject* root = GameObject::Create("SpawningManager");
    auto* m = root->AddComponent<SpawningManager>();
    GameObject* p = GameObject::Create("Pool", root->transform());
    p->transform()->SetPosition({0, -50, 0});
    m->Pool = p;
    for (int i = 0; i < n; ++i) {
      // Each car is a child of the pool, which is a child of the manager, so the cars go wherever
      // the manager's object goes.
      GameObject* c = GameObject::Create("ParkedCar" + std::to_string(i), p->transform());
      c->SetActive(false);
      m->Cars.emplace_back(c);
      if (carsOut) carsOut->push_back(c);
    }
    if (poolOut) *poolOut = p;
    return m;
  }
};

TEST_F(SpawningManagerTest, a_pool_of_two_always_hands_out_the_first) {
  for (unsigned seed : {1u, 2u, 3u, 99u}) {
    SCOPED_TRACE(seed);
    Random::InitState(seed);
    // MakeManager appends, so without this cars[0] would still be a car of the previous seed.
    cars.clear();
    SpawningManager* m = MakeManager(&pool, &cars, 2);
    GameObject* at = GameObject::Create("Kerb");
    at->transform()->SetPosition({4, 0, 30});
    at->transform()->SetEulerAngles({0, 90, 0});
    m->SpawnFromPool(at->transform());
    EXPECT_TRUE(cars[0]->activeSelf());
    EXPECT_EQ(cars[0]->transform()->parent(), nullptr);
    EXPECT_EQ(cars[0]->transform()->position(), Vector3(4, 0, 30));
    EXPECT_NEAR(cars[0]->transform()->eulerAngles().y, 90.0f, 0.01f);
    EXPECT_FALSE(cars[1]->activeSelf());
    // A car handed out leaves the list, so it cannot be handed out twice.
    ASSERT_EQ(m->Cars.size(), 1u);
    // The last car left is handed out too.
    m->SpawnFromPool(at->transform());
    EXPECT_TRUE(cars[1]->activeSelf());
    EXPECT_TRUE(m->Cars.empty());
    // The old manager must be gone before the next seed builds one, or the new one would give way
    // to it. Cars already handed out have no parent and do not go with it.
    Destroy(m->gameObject);
    Destroy(at);
    tw.StepFrames(1);
  }
}

TEST_F(SpawningManagerTest, a_car_handed_back_is_parked_inactive_under_the_pool) {
  SpawningManager* m = MakeManager(&pool, &cars, 0);
  GameObject* car = GameObject::Create("StreetCar");
  car->transform()->SetPosition({10, 0, 10});
  m->ReturnMeToPool(car);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(car->transform()->parent(), pool->transform());
  // Parking moves the car as well as hiding it: from (10, 0, 10) to the pool's place at (0, -50,
  // 0).
  EXPECT_EQ(car->transform()->position(), pool->transform()->position());
  ASSERT_EQ(m->Cars.size(), 1u);
  EXPECT_EQ(m->Cars[0].get(), car);
  // A null car adds no entry, so the list never gains an empty one here.
  m->ReturnMeToPool(nullptr);
  EXPECT_EQ(m->Cars.size(), 1u);
}

TEST_F(SpawningManagerTest, an_empty_pool_hands_out_nothing) {
  SpawningManager* m = MakeManager(&pool, &cars, 0);
  GameObject* at = GameObject::Create("Kerb");
  m->SpawnFromPool(at->transform());
  // Running out of cars is an ordinary case and logs no error.
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
}

TEST_F(SpawningManagerTest,
       the_pool_keeps_its_cars_across_a_scene_load_and_a_second_pool_gives_way) {
  // The scenes hold different numbers of cars, so the count of three below tells the first pool
  // from the second.
  SceneManager::SetBuildList({{"TownA", [](Scene&) { MakeManager(nullptr, nullptr, 3); }},
                              {"TownB", [](Scene&) { MakeManager(nullptr, nullptr, 1); }}});
  tw.LoadScene("TownA");
  SpawningManager* first = SpawningManager::instance.get();
  ASSERT_NE(first, nullptr);
  tw.LoadScene("TownB");
  tw.StepFrames(1);
  ASSERT_EQ(SpawningManager::instance.get(), first);
  // The argument makes the search include inactive objects, so a second manager that was only
  // hidden would still be counted.
  EXPECT_EQ(FindObjectsOfType<SpawningManager>(true).size(), 1u);
  EXPECT_EQ(first->gameObject->scene(), &tw.world().persistentScene());
  ASSERT_EQ(first->Cars.size(), 3u);
  for (auto& c : first->Cars) EXPECT_TRUE(c) << "a parked car did not survive the load";
  // Three, not four: the car of the second scene was not added to the surviving pool.
  EXPECT_EQ(first->Pool->transform()->childCount(), 3);
}

TEST_F(SpawningManagerTest, spawn_holders_keep_level_with_the_player_car_along_z) {
  auto* score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
  GameObject* car = GameObject::Create("PlayerCar");
  // The x of 7 and y of 1 differ from zero, so copying more than z would show up in the checks
  // below.
  car->transform()->SetPosition({7, 1, 250});
  GameObject* holders = GameObject::Create("SpawnHolders");
  holders->transform()->SetPosition({3, 3, 3});
  auto* f = holders->AddComponent<SpawnHoldersFollower>();
  tw.StepFrames(1);
  EXPECT_EQ(holders->transform()->position(), Vector3(3, 3, 3));  // no car yet: stays
  score->PlayerCar = car;
  tw.StepFrames(1);
  EXPECT_EQ(f->assignedPos, Vector3(0, 0, 250));
  // The holders' own x and y of 3 are not kept either: both become 0 and only z comes from the
  // car.
  EXPECT_EQ(holders->transform()->position(), Vector3(0, 0, 250));
  car->transform()->SetPosition({-4, 0, 400});
  tw.StepFrames(1);
  EXPECT_EQ(holders->transform()->position(), Vector3(0, 0, 400));
}

}  // namespace
}  // namespace tv
