/*
 * Runs lane-following traffic cars, their spawner and the player's car through real physics and
 * checks where they end up. The fixture owns the world, a flat ground and one straight lane along
 * +z. A test places its cars, advances time with Steps at 50 steps a second, then reads speeds,
 * positions and a collision counter that the fixture's Car helper attaches. Nothing moves between
 * Steps calls, so an input or cruise speed set before a call holds for its whole length.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "platform/traffic/TestTrafficCar.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficLane.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TestCar.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Counts collisions between traffic cars.
class Bumps : public MonoBehaviour {
  TV_CLASS(Bumps, MonoBehaviour)
 public:
  static void Reflect(Reflector<Bumps>&) {}
  int withTraffic = 0;
  void OnCollisionEnter(const Collision& c) override {
    if (c.gameObject && c.gameObject->CompareTag("Traffic")) ++withTraffic;
  }
};

struct TrafficTest : ::testing::Test {
  test::TestWorld tw;
  TrafficLane* lane = nullptr;
  TrafficTest() {
    GameObject* g = GameObject::Create("Ground");
    // The box is 1 high, so centring it at -0.5 puts its top face at y = 0, the height of the
    // waypoints and cars.
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
    GameObject* l = GameObject::Create("Lane");
    lane = l->AddComponent<TrafficLane>();
    lane->speedLimit = 60;
    // Twenty-one waypoints, 50 apart, run from z = 0 to z = 1000 as children of the lane object.
    for (int i = 0; i <= 20; ++i) {
      GameObject* w = GameObject::Create("WP" + std::to_string(i), l->transform());
      w->transform()->SetPosition({0, 0, 50.0f * static_cast<float>(i)});
    }
    RegisterTrafficPrefabs();
  }
  TrafficCar* Car(float z) {
    GameObject* c = BuildTrafficCar();
    c->transform()->SetPosition({0, 0, z});
    auto* tc = c->GetComponent<TrafficCar>();
    tc->lane = lane;
    c->AddComponent<Bumps>();
    return tc;
  }
  void Steps(int n) { tw.StepFrames(n, Time::fixedDeltaTime); }
};

TEST_F(TrafficTest, car_follows_its_lane_at_the_lane_speed) {
  TrafficCar* c = Car(10);
  Steps(750);  // 15 s
  EXPECT_NEAR(c->speed(), 60.0f, 4.0f);
  EXPECT_NEAR(c->transform->position().x, 0.0f, 0.5f);
  // At 60 km/h, 15 s would cover 250 m; asking for z above 150 leaves room for the start from
  // rest.
  EXPECT_GT(c->transform->position().z, 150.0f);
  EXPECT_TRUE(c->CompareTag("Traffic"));
}

TEST_F(TrafficTest, two_cars_in_one_lane_do_not_collide_on_their_own) {
  TrafficCar* lead = Car(60);
  lead->cruiseSpeed = 25;  // a slow car ahead
  // Starts 50 m behind. Doing 60 km/h against the leader's 25, it would close about 9.7 m/s and
  // hit within some 5 s, so it has to slow down to pass.
  TrafficCar* follower = Car(10);
  Steps(1500);  // 30 s: the follower catches up and must stay behind
  EXPECT_EQ(lead->GetComponent<Bumps>()->withTraffic, 0);
  EXPECT_EQ(follower->GetComponent<Bumps>()->withTraffic, 0);
  const float gap = lead->transform->position().z - follower->transform->position().z;
  EXPECT_GT(gap, 4.2f + 3.0f);
  EXPECT_NEAR(follower->speed(), 25.0f, 4.0f);
  // The lead stops: the follower stops behind it.
  lead->Brake();
  Steps(500);
  EXPECT_LT(follower->speed(), 1.0f);
  EXPECT_EQ(follower->GetComponent<Bumps>()->withTraffic, 0);
  EXPECT_GT(lead->transform->position().z - follower->transform->position().z, 4.2f + 2.0f);
}

TEST_F(TrafficTest, rammed_by_the_player_it_stops) {
  TrafficCar* c = Car(40);
  // Slow enough for the player, starting 40 m behind at full gas, to reach it within the 300
  // steps, which are 6 s.
  c->cruiseSpeed = 20;
  GameObject* player = BuildTestCar();
  player->transform()->SetPosition({0, 0, 0});
  auto* pc = player->GetComponent<CarController>();
  pc->gasInput = 1;
  Steps(300);
  EXPECT_TRUE(c->braked());
  // Without this the player's car would go on pushing, and the speed read below would not be the
  // traffic car's own.
  pc->gasInput = 0;
  pc->brakeInput = 1;
  Steps(300);
  EXPECT_LT(c->speed(), 1.0f);
}

TEST_F(TrafficTest, spawner_keeps_its_count_around_the_camera_and_drops_far_cars) {
  GameObject* cam = GameObject::Create("CarCam");
  cam->transform()->SetPosition({0, 5, 300});
  auto* sp = GameObject::Create("Spawner")->AddComponent<TrafficSpawner>();
  sp->referenceCamera = cam->transform();
  sp->maxCars = 4;
  // More calls than the four cars allowed, so the count shows that the limit holds.
  for (int i = 0; i < 10; ++i) sp->Refresh();
  Steps(1);
  EXPECT_EQ(sp->activeCars(), 4);
  for (TrafficCar* c : TrafficCar::All()) {
    const float d = Distance(c->transform->position(), cam->transform()->position());
    // The slack of 1 allows for the step driven since the cars were placed.
    EXPECT_GE(d, sp->minDistance - 1.0f);
    EXPECT_LE(d, sp->maxDistance + 1.0f);
  }
  cam->transform()->SetPosition({0, 5, 900});  // the camera moved on (the player got out, say)
  sp->Refresh();
  Steps(1);
  for (TrafficCar* c : TrafficCar::All())
    EXPECT_LE(Distance(c->transform->position(), cam->transform()->position()),
              sp->despawnDistance);
}

// Recycling zones deactivate a far car, move it to another district and reactivate it: there it
// joins the nearest lane instead of heading back to a waypoint of its old one.
TEST_F(TrafficTest, car_moved_while_inactive_joins_the_lane_where_it_reappears) {
  GameObject* other = GameObject::Create("LaneB");
  auto* laneB = other->AddComponent<TrafficLane>();
  laneB->speedLimit = 40;
  for (int i = 0; i <= 10; ++i) {
    GameObject* w = GameObject::Create("B" + std::to_string(i), other->transform());
    w->transform()->SetPosition({300, 0, 50.0f * static_cast<float>(i)});
  }
  TrafficCar* c = Car(10);
  Steps(250);
  // Proves the car was already under way on its first lane, so it has an old course to give up.
  ASSERT_GT(c->transform->position().z, 40.0f);
  c->gameObject->SetActive(false);
  c->transform->SetPosition({300, 0.2f, 60});
  c->gameObject->SetActive(true);
  Steps(500);
  EXPECT_EQ(c->lane.get(), laneB);
  EXPECT_NEAR(c->transform->position().x, 300.0f, 1.0f);
  // Ten seconds at 40 km/h is about 111 m, so from z = 60 it passes 120 only if it really drives
  // along the new lane.
  EXPECT_GT(c->transform->position().z, 120.0f);
}

}  // namespace
}  // namespace tv
