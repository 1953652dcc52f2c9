/*
 * Checks what happens when the player enters a district: far traffic cars are moved onto the
 * district's spawn points, and its own pedestrian group becomes the one left active. The fixture
 * builds the player, and the tests add cars and districts through its helpers. The first test
 * drives the player into the trigger zone over physics frames, while the others call
 * OnTriggerEnter directly with a collider, so the result can be read at once. Cars and pedestrian
 * groups carry tags, because the district also has to act on objects it holds no reference to.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/openworld/Detector.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct DetectorTest : ::testing::Test {
  test::TestWorld tw;
  GameObject* player = nullptr;
  Collider* playerCollider = nullptr;

  void SetUp() override {
    player = GameObject::Create("PlayerCar");
    player->SetTag("Player");
    // Fifty metres short of a district at the origin, whose zone begins at z = -10, so the player
    // starts outside.
    player->transform()->SetPosition({0, 0.5f, -50});
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    playerCollider = player->AddComponent<BoxCollider>();
  }
  GameObject* Car(const Vector3& at) {
    GameObject* c = GameObject::Create("TrafficCar");
    c->SetTag("Traffic");
    c->transform()->SetPosition(at);
    return c;
  }
  // Builds a district with its zone, `points` spawn points as children and a pedestrian group that
  // starts active. The group is a root object, not a child of the district.
  Detector* District(const std::string& name, const Vector3& at, int points) {
    GameObject* d = GameObject::Create(name);
    d->transform()->SetPosition(at);
    auto* zone = d->AddComponent<BoxCollider>();
    // Reaches 10 m each way in x and z and 2 m up and down, so the player's height of 0.5 m lies
    // inside.
    zone->SetSize({20, 4, 20});
    zone->SetIsTrigger(true);
    auto* det = d->AddComponent<Detector>();
    // Three points get local x of 0, 5 and 10 at z = 8. That keeps them over 6 m from a player at
    // the centre, far enough not to be held back.
    for (int i = 0; i < points; ++i) {
      GameObject* p = GameObject::Create(name + "Spawn" + std::to_string(i), d->transform());
      // In a row beside the spot where the player drives in.
      p->transform()->SetLocalPosition({float(i * 5), 0, 8});
      det->Spawners.emplace_back(p);
    }
    GameObject* peds = GameObject::Create(name + "Peds");
    peds->SetTag("PedsHolder");
    det->CurrentPedsHolder = peds;
    return det;
  }
};

TEST_F(DetectorTest, five_far_cars_and_three_spawn_points_move_three_cars_to_different_points) {
  Detector* d = District("Old Town", {0, 0, 0}, 3);
  std::vector<GameObject*> cars;
  for (int i = 0; i < 5; ++i) cars.push_back(Car({500.0f + i * 10, 0, 0}));
  // One frame with the player still outside, so that the move below is a real entry.
  tw.StepFrames(1);
  player->transform()->SetPosition({0, 0.5f, 0});  // drives into the district
  tw.StepFrames(3);
  EXPECT_EQ(d->Player.get(), player);
  // The points differ in x, so three distinct values prove that no two cars share one. The limit
  // of 100 separates the points at 0 to 10 from the cars left at 500 to 540.
  std::set<float> points;
  int moved = 0;
  for (GameObject* c : cars)
    if (c->transform()->position().x < 100) {
      ++moved;
      points.insert(c->transform()->position().x);
      EXPECT_TRUE(c->activeSelf());
    }
  EXPECT_EQ(moved, 3);
  EXPECT_EQ(points.size(), 3u);
  EXPECT_EQ(d->Spawners.size(), 3u);  // all free again for the next entry
  EXPECT_EQ(d->SpawnersBuffer.size(), 3u);
}

TEST_F(DetectorTest, only_cars_farther_than_a_hundred_metres_are_moved) {
  struct Case {
    float distance;
    bool moved;
  };
  Detector* d = District("Docks", {0, 0, 0}, 1);
  for (const Case& c : {Case{50, false}, Case{100, false}, Case{100.1f, true}}) {
    SCOPED_TRACE(c.distance);
    player->transform()->SetPosition({0, 0.5f, 0});
    // Car and player share x and height, so z alone is the distance. A moved car ends at z = 8,
    // where the only point is; exactly 100 still counts as near.
    GameObject* car = Car({0, 0.5f, c.distance});
    d->OnTriggerEnter(playerCollider);
    EXPECT_EQ(car->transform()->position().z != c.distance, c.moved);
    Destroy(car);
    tw.StepFrames(1);
  }
}

TEST_F(DetectorTest, entering_two_districts_in_turn_leaves_only_the_second_ones_pedestrians) {
  Detector* a = District("North", {0, 0, 0}, 2);
  Detector* b = District("South", {0, 0, 200}, 2);
  // Belongs to no district, so only its tag can get it switched off.
  GameObject* stray = GameObject::Create("StrayPeds");
  stray->SetTag("PedsHolder");
  a->OnTriggerEnter(playerCollider);
  EXPECT_TRUE(a->CurrentPedsHolder->activeSelf());
  EXPECT_FALSE(b->CurrentPedsHolder->activeSelf());
  EXPECT_FALSE(stray->activeSelf());
  // The first entry switched this district's group off, so it has to be switched on again here,
  // not merely left alone.
  b->OnTriggerEnter(playerCollider);
  EXPECT_FALSE(a->CurrentPedsHolder->activeSelf());
  EXPECT_TRUE(b->CurrentPedsHolder->activeSelf());
}

TEST_F(DetectorTest, no_spawn_points_or_no_group_still_switch_the_pedestrians) {
  Detector* d = District("Empty", {0, 0, 0}, 0);
  GameObject* car = Car({0, 0, 400});
  GameObject* other = GameObject::Create("OtherPeds");
  other->SetTag("PedsHolder");
  d->OnTriggerEnter(playerCollider);
  EXPECT_EQ(car->transform()->position().z, 400.0f);
  EXPECT_FALSE(other->activeSelf());
  EXPECT_TRUE(d->CurrentPedsHolder->activeSelf());

  d->CurrentPedsHolder->SetActive(true);
  Ref<GameObject> mine = d->CurrentPedsHolder;
  // The group keeps its tag but is no longer the district's own, so it is switched off like the
  // others and nothing is switched on in its place.
  d->CurrentPedsHolder = nullptr;
  d->OnTriggerEnter(playerCollider);
  EXPECT_FALSE(mine->activeSelf());
}

TEST_F(DetectorTest, no_car_is_sent_to_a_spawn_point_the_player_stands_on) {
  struct Case {
    float pointToPlayer;  // metres
    bool getsACar;
  };
  for (const Case& c : {Case{0, false}, Case{5.9f, false}, Case{6.1f, true}}) {
    SCOPED_TRACE(c.pointToPlayer);
    Detector* d = District("Speedway", {0, 0, 0}, 0);
    player->transform()->SetPosition({0, 0.5f, 0});
    GameObject* near = GameObject::Create("Near", d->transform);
    // Same height as the player, so the x offset is the whole distance: 5.9 m is held back and 6.1
    // m is not.
    near->transform()->SetPosition({c.pointToPlayer, 0.5f, 0});
    GameObject* spare = GameObject::Create("Free", d->transform);
    spare->transform()->SetPosition({40, 0.5f, 0});
    d->Spawners = {Ref<GameObject>(near), Ref<GameObject>(spare)};
    // Two cars for two points: with the near point held back, one car goes to the spare point and
    // the other stays where it is.
    GameObject* a = Car({0, 0.5f, 300});
    GameObject* b = Car({0, 0.5f, 400});
    d->OnTriggerEnter(playerCollider);
    const Vector3 nearAt = near->transform()->position();
    int onNear = 0, onFree = 0;
    for (GameObject* car : {a, b}) {
      onNear += Distance(car->transform()->position(), nearAt) < 0.01f;
      onFree += Distance(car->transform()->position(), spare->transform()->position()) < 0.01f;
    }
    EXPECT_EQ(onNear, c.getsACar ? 1 : 0);
    EXPECT_EQ(onFree, 1);
    // Held back for this entry only: both points are free for the next one.
    EXPECT_EQ(d->Spawners.size(), 2u);
    // The points are children of the district and go with it, so the next case starts with its own
    // two points and two cars.
    for (GameObject* g : {a, b, d->gameObject}) Destroy(g);
    tw.StepFrames(1);
  }
}

TEST_F(DetectorTest, a_traffic_car_entering_is_not_the_player) {
  Detector* d = District("Ring", {0, 0, 0}, 2);
  GameObject* car = Car({0, 0.5f, 0});
  auto* col = car->AddComponent<BoxCollider>();
  GameObject* far = Car({0, 0, 500});
  d->OnTriggerEnter(col);
  // A real entry fills Player, as the first test shows, so an empty one means this collider was
  // not taken for the player.
  EXPECT_FALSE(d->Player);
  EXPECT_EQ(far->transform()->position().z, 500.0f);
}

}  // namespace
}  // namespace tv
