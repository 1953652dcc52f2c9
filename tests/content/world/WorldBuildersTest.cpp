#include <gtest/gtest.h>

#include <fstream>

#include "content/world/CircuitBuilder.h"
#include "content/world/CityBuilder.h"
#include "content/world/StuntParkBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/openworld/Detector.h"
#include "platform/traffic/TrafficLane.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/CarController.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Builders read their layout by name from the data folder; an absolute name reads a test's file.
std::string WriteLayout(const test::TempDir& dir, const std::string& name,
                        const std::string& text) {
  const auto path = dir.path() / name;
  std::ofstream(path) << text;
  return path.string();
}

template <class B>
B* Build(const std::string& layout) {
  World::ConstructionScope scope;
  GameObject* g = GameObject::Create("Built");
  auto* b = g->AddComponent<B>();
  b->layout = layout;
  return b;
}

float GroundHeightAt(float x, float z) {
  RaycastHit hit;
  if (!Physics::Raycast({x, 50, z}, {0, -1, 0}, hit, 100)) return -100;
  return hit.point.y;
}

constexpr const char* kTown = R"({
  "ground": {"center": [0, 0], "size": [300, 300]},
  "trafficCars": 4,
  "avenues": [{"name": "Main", "x": 0, "z0": -100, "z1": 100, "width": 12, "pavement": 4,
               "blockLength": 30, "gap": 10, "heights": [10],
               "segments": [{"z": [-90, -6]}, {"z": [6, 90], "door": true}, {"z": [5]}]}],
  "streets": [{"name": "Cross", "z": 0, "x0": -60, "x1": 60, "width": 12}],
  "park": {"center": [-50, -50], "size": [40, 60], "trees": 10},
  "ramps": [{"name": "R", "foot": [40, 40], "yaw": 0, "length": 10, "rise": 2, "width": 6}],
  "crowds": [{"holder": "Peds", "x": [7, -7], "z": [-80, 80], "count": 5},
             {"holder": "Nobody", "x": [7], "z": [0, 10], "count": 3}]
})";

TEST(WorldBuildersTest, town_lays_walkable_pavements_clear_of_road_and_buildings) {
  test::TestWorld tw({.installGame = true});
  test::TempDir dir;
  test::LogCapture logs;
  {
    World::ConstructionScope scope;
    GameObject* peds = GameObject::Create("Peds");
    peds->SetTag("PedsHolder");
    GameObject::Create("Spawner")->AddComponent<TrafficSpawner>();
    auto* nav = GameObject::Create("Nav")->AddComponent<NavMeshSurface>();
    nav->layerMask = 1 << 8;
    nav->agentRadius = 0.3f;
  }
  CityBuilder* city = Build<CityBuilder>(WriteLayout(dir, "town.json", kTown));
  tw.StepFrames(2);

  // The segment without [from, to] and the missing group are reported; the rest is built.
  EXPECT_EQ(logs.ErrorCount(), 2);
  EXPECT_TRUE(logs.Contains("segment without [from, to]"));
  EXPECT_TRUE(logs.Contains("\"Nobody\""));

  // Pavements: two segments, both sides, on the walkers' layer, flush with the road's edge.
  int pavements = 0;
  for (BoxCollider* c : FindObjectsOfType<BoxCollider>()) {
    if (c->gameObject->layer() != 8) continue;
    ++pavements;
    EXPECT_NEAR(std::abs(c->transform->position().x), 8.0f, 1e-3f);
  }
  EXPECT_EQ(pavements, 4);
  // Buildings stand behind the pavements: a ray down the kerb line and the road meets the ground.
  for (float z = -85; z < 90; z += 5) {
    EXPECT_NEAR(GroundHeightAt(0, z), 0.0f, 1e-3f) << z;
    EXPECT_NEAR(GroundHeightAt(9.9f, z), std::abs(z) < 6 ? 0.0f : 0.15f, 1e-3f) << z;
    EXPECT_NEAR(GroundHeightAt(-9.9f, z), std::abs(z) < 6 ? 0.0f : 0.15f, 1e-3f) << z;
  }
  EXPECT_NEAR(GroundHeightAt(15, -70), 10.0f, 1e-3f);  // a ten-metre block
  // Only the pavement marked with a door ends at a house across it.
  EXPECT_GT(GroundHeightAt(8, 94), 7.0f);
  EXPECT_NEAR(GroundHeightAt(8, -94), 0.0f, 1e-3f);
  // The ramp's lip stands at its rise, its foot at the ground.
  EXPECT_NEAR(GroundHeightAt(40, 40.3f), 0.06f, 0.1f);
  EXPECT_NEAR(GroundHeightAt(40, 49.6f), 1.92f, 0.1f);

  // Two-way lanes: each road has one looped lane with points on both sides of its middle.
  std::vector<TrafficLane*> lanes = FindObjectsOfType<TrafficLane>();
  ASSERT_EQ(lanes.size(), 2u);
  for (TrafficLane* lane : lanes) {
    EXPECT_TRUE(lane->loop);
    bool plus = false, minus = false;
    for (int i = 0; i < lane->count(); ++i) {
      const Vector3 p = lane->point(i);
      const float off = lane->gameObject->name() == "MainLane" ? p.x : p.z;
      plus |= off > 3;
      minus |= off < -3;
    }
    EXPECT_TRUE(plus && minus) << lane->gameObject->name();
  }

  // The crowd and the traffic come from the layout, and grow with the scale.
  EXPECT_EQ(city->walkers, 5);
  EXPECT_EQ(GameObject::Find("Peds")->transform()->childCount(), 5);
  EXPECT_EQ(FindObjectOfType<TrafficSpawner>()->maxCars, 4);
  city->SetCrowdScale(2);
  EXPECT_EQ(city->walkers, 10);
  EXPECT_EQ(FindObjectOfType<TrafficSpawner>()->maxCars, 8);
  city->SetCrowdScale(1);  // never removes anyone
  EXPECT_EQ(city->walkers, 10);
}

TEST(WorldBuildersTest, a_missing_or_broken_layout_is_one_error_line_and_no_crash) {
  test::TestWorld tw({.installGame = true});
  test::TempDir dir;
  struct Case {
    const char* name;
    std::string layout;
    int errors;
  };
  for (const Case& c :
       {Case{"missing", (dir.path() / "none.json").string(), 1},
        Case{"not json", WriteLayout(dir, "bad.json", "{ avenues: ["), 1},
        Case{"wrong kinds",
             WriteLayout(
                 dir, "odd.json",
                 R"({"avenues": 3, "park": [1], "ramps": [{"yaw": 2}], "streets": [{"name": 4}]})"),
             2}}) {
    SCOPED_TRACE(c.name);
    test::LogCapture logs;
    CityBuilder* city = Build<CityBuilder>(c.layout);
    tw.StepFrames(1);
    EXPECT_EQ(logs.ErrorCount(), c.errors);
    EXPECT_EQ(city->walkers, 0);
  }
}

TEST(WorldBuildersTest, circuit_is_closed_with_kerbs_and_barriers_beyond_the_run_off) {
  test::TestWorld tw({.installGame = true});
  test::TempDir dir;
  test::LogCapture logs;
  CircuitBuilder* c = Build<CircuitBuilder>(WriteLayout(dir, "c.json", R"({
    "width": 14, "runOff": 6,
    "centreLine": [[0, 0], [0, 200], [100, 200], [100, 0]],
    "pit": {"side": -1, "from": 20, "to": 160, "width": 10, "garages": 4}
  })"));
  tw.StepFrames(1);
  EXPECT_EQ(logs.ErrorCount(), 0);
  EXPECT_NEAR(c->lapLength, 600.0f, 1e-3f);
  RaycastHit hit;
  // From the middle of the back straight, outwards: the barrier at half the width plus run-off.
  ASSERT_TRUE(Physics::Raycast({100, 0.5f, 100}, {1, 0, 0}, hit, 50));
  EXPECT_NEAR(hit.distance, 7 + 6 - 0.3f, 0.05f);
  // Beside the pit straight the pit lane is open up to its wall, the barrier behind the garages.
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 10}, {-1, 0, 0}, hit, 80));
  EXPECT_GT(hit.distance, 7 + 2.5f + 10 + 8);
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 90}, {-1, 0, 0}, hit, 80));
  EXPECT_NEAR(hit.distance, 7 + 1.2f - 0.25f, 0.05f);  // the pit wall
  EXPECT_NE(GameObject::Find("Kerbs"), nullptr);
  EXPECT_GT(GameObject::Find("Kerbs")->transform()->childCount(), 16);

  test::LogCapture few;
  Build<CircuitBuilder>(WriteLayout(dir, "two.json", R"({"centreLine": [[0, 0], [0, 10]]})"));
  tw.StepFrames(1);
  EXPECT_EQ(few.ErrorCount(), 1);
}

TEST(WorldBuildersTest,
     shipped_circuit_leaves_the_whole_lap_clear_of_barriers_and_gates_every_straight) {
  test::TestWorld tw({.installGame = true});
  test::LogCapture logs;
  CircuitBuilder* c = Build<CircuitBuilder>("RaceCircuit.json");
  tw.StepFrames(1);
  ASSERT_EQ(logs.ErrorCount(), 0);
  const std::vector<Vector3> lap = c->LapLine();
  ASSERT_GT(lap.size(), 10u);
  // Down the middle of the lane and a car's width either side, nothing stands in the way.
  for (size_t i = 0; i + 1 < lap.size(); ++i) {
    const Vector3 a = lap[i], b = lap[i + 1];
    const Vector3 d = glm::normalize(b - a), right(d.z, 0, -d.x);
    for (float lat : {-3.5f, 0.0f, 3.5f}) {
      RaycastHit hit;
      const bool blocked =
          Physics::Raycast(a + right * lat + Vector3(0, 0.5f, 0), d, hit, Distance(a, b));
      EXPECT_FALSE(blocked) << "segment " << i << " at " << lat
                            << " m: " << (blocked ? hit.collider->gameObject->name() : "");
    }
  }
  // The start line and one gate per listed straight.
  EXPECT_EQ(c->gateCount, 7);
}

TEST(WorldBuildersTest, stunt_park_bowl_banks_up_outwards_and_half_pipe_walls_curve_up) {
  test::TestWorld tw({.installGame = true});
  test::TempDir dir;
  test::LogCapture logs;
  Build<StuntParkBuilder>(WriteLayout(dir, "s.json", R"({
    "ground": {"center": [0, 0], "size": [400, 400]},
    "bowl": {"center": [-100, 0], "radius": 20, "width": 10, "bank": 30, "segments": 24},
    "halfPipe": {"center": [100, 0], "radius": 6, "flat": 8, "length": 40, "segments": 6},
    "driftPad": {"center": [0, -100], "size": [80, 80]}
  })"));
  tw.StepFrames(1);
  EXPECT_EQ(logs.ErrorCount(), 0);
  // The bank rises steadily from the bowl's floor to its top edge, at any heading.
  for (float a : {0.0f, 1.0f, 2.5f}) {
    float last = -1;
    for (float r = 21; r <= 28; r += 1.0f) {
      const float h = GroundHeightAt(-100 + r * std::sin(a), r * std::cos(a));
      EXPECT_GT(h, last) << a << " " << r;
      last = h;
    }
    EXPECT_NEAR(last, (28 - 20) * std::tan(glm::radians(30.0f)), 0.6f);
  }
  EXPECT_NEAR(GroundHeightAt(-100, 0), 0.0f, 1e-3f);
  // Each half-pipe wall climbs from the flat bottom towards its radius.
  for (int side : {1, -1}) {
    float last = -1;
    for (float d = 4.5f; d < 9.5f; d += 1.0f) {
      const float h = GroundHeightAt(100 + side * d, 0);
      EXPECT_GT(h, last) << side << " " << d;
      last = h;
    }
  }
  EXPECT_NEAR(GroundHeightAt(100, 0), 0.0f, 1e-3f);
}

TEST(WorldBuildersTest, shipped_stunt_park_loop_takes_a_car_on_full_throttle_round_and_out) {
  struct Case {
    float startKmh;  // at the start, 0 at the far end of the run-in
    float fromFoot;  // metres before the loop's foot the car starts
    float gas;
    bool comesOut;
  };
  // Flat out from the far end of the run-in, as a player goes at it; rolling in too slowly.
  for (const Case& c : {Case{0, 0, 1, true}, Case{60, 20, 0, false}}) {
    SCOPED_TRACE(c.startKmh);
    test::TestWorld tw({.installGame = true});
    test::LogCapture logs;
    auto* park = Build<StuntParkBuilder>("StuntPark.json");
    tw.StepFrames(1);
    ASSERT_EQ(logs.ErrorCount(), 0);
    Transform* loop = park->transform->Find("Loop");
    ASSERT_TRUE(loop && loop->gameObject->GetComponent<MeshCollider>());
    EXPECT_GT(park->loopHeight, 15.0f);
    // The way down lands beside the way up, clear of it.
    EXPECT_GT(park->loopExit.x, 12.0f);

    const float lead = glm::radians(park->loopLeadAngle);
    const Vector3 ahead(std::sin(lead), 0, std::cos(lead)), right(ahead.z, 0, -ahead.x);
    const Vector3 start = c.fromFoot > 0
                              ? loop->TransformPoint(-ahead * c.fromFoot + Vector3(0, 0.1f, 0))
                              : loop->Find("LoopStart")->position();
    const Vector3 exit = loop->TransformPoint(park->loopExit);
    GameObject* car =
        Instantiate("Car_Hatch", start, loop->rotation() * Euler(0, park->loopLeadAngle, 0));
    tw.StepFrames(2);
    car->GetComponent<Rigidbody>()->SetVelocity(loop->rotation() * ahead * (c.startKmh / 3.6f));
    car->GetComponent<CarController>()->gasInput = c.gas;
    float highest = 0;
    bool upsideDown = false, out = false;
    for (int f = 0; f < 60 * 25 && !out; ++f) {
      tw.StepFrames(1);
      const Vector3 at = car->transform()->position();
      highest = std::max(highest, at.y);
      if (at.y > 0.7f * park->loopHeight && car->transform()->up().y < -0.8f) upsideDown = true;
      // Out: 10 m past the foot of the way down, in its lane (not back on the run-in), on its
      // wheels and still going.
      const Vector3 d = glm::inverse(loop->rotation()) * (at - exit);
      out = upsideDown && glm::dot(d, ahead) > 10 &&
            std::abs(glm::dot(d, right)) < 0.5f * park->loopExit.x && at.y < 1.5f &&
            car->transform()->up().y > 0.9f && car->GetComponent<CarController>()->speed() > 30;
    }
    EXPECT_EQ(out, c.comesOut);
    if (c.comesOut) {
      EXPECT_GT(highest, 0.8f * park->loopHeight);
    } else {
      EXPECT_FALSE(upsideDown);
    }
  }
}

// However the car comes in (how long it stood at the start, the frame rate, a heading a little
// off the lane's), flat out from the far end of the run-in it comes out on the far lane upright
// and settles: no bounce or tumble on the way out.
TEST(WorldBuildersTest, stunt_park_loop_lets_a_flat_out_car_out_upright_however_it_comes_in) {
  struct Case {
    float settle;  // seconds standing at the start before the throttle
    float fps;
    float yaw;  // degrees off the lane's heading, aimed at the loop's foot
  };
  std::vector<Case> cases;
  for (float settle : {0.0f, 0.8f, 1.5f, 2.2f, 3.0f})
    for (float fps : {30.0f, 60.0f, 144.0f})
      for (float yaw : {-2.0f, 0.0f, 2.0f}) cases.push_back({settle, fps, yaw});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "settle " << c.settle << " s, " << c.fps << " fps, yaw " << c.yaw);
    test::TestWorld tw({.installGame = true});
    test::LogCapture logs;
    auto* park = Build<StuntParkBuilder>("StuntPark.json");
    tw.StepFrames(1);
    Transform* loop = park->transform->Find("Loop");
    ASSERT_TRUE(loop);
    const float dt = 1.0f / c.fps;
    const float heading = park->loopLeadAngle + c.yaw;
    const float h = glm::radians(heading), lead = glm::radians(park->loopLeadAngle);
    const Vector3 aim(std::sin(h), 0, std::cos(h)), ahead(std::sin(lead), 0, std::cos(lead));
    const Vector3 right(ahead.z, 0, -ahead.x);
    const float runIn = glm::length(loop->Find("LoopStart")->localPosition() * Vector3(1, 0, 1));
    const Vector3 start = loop->TransformPoint(-aim * runIn + Vector3(0, 0.6f, 0));
    const Vector3 exit = loop->TransformPoint(park->loopExit);
    GameObject* car = Instantiate("Car_Hatch", start, loop->rotation() * Euler(0, heading, 0));
    auto* controller = car->GetComponent<CarController>();
    auto* rb = car->GetComponent<Rigidbody>();
    tw.StepSeconds(c.settle, dt);
    tw.StepFrames(1, dt);
    controller->gasInput = 1;
    // Out: back on the ground past the foot of the way down after going over upside down.
    bool upsideDown = false;
    float outAt = -1, lowestUp = 1, highestOut = 0, side = 1e9f;
    for (float t = 0; t < 30 && (outAt < 0 || t < outAt + 2); t += dt) {
      tw.StepFrames(1, dt);
      const Vector3 at = car->transform()->position();
      const Vector3 d = glm::inverse(loop->rotation()) * (at - exit);
      if (at.y > 0.7f * park->loopHeight && car->transform()->up().y < -0.8f) upsideDown = true;
      if (upsideDown && outAt < 0 && glm::dot(d, ahead) > 0 && at.y < 3) outAt = t;
      if (outAt < 0) continue;
      lowestUp = std::min(lowestUp, car->transform()->up().y);
      if (t > outAt + 0.5f) highestOut = std::max(highestOut, at.y);
      if (side > 1e8f && glm::dot(d, ahead) > 15) side = glm::dot(d, right);
    }
    EXPECT_TRUE(upsideDown);
    ASSERT_GE(outAt, 0) << "never came out";
    // Never tipped far nor hopped on the way out, in the far lane, and 2 s after the foot down
    // on its wheels, calm and still going.
    EXPECT_GT(lowestUp, 0.8f);
    EXPECT_LT(highestOut, 1.5f);
    EXPECT_LT(std::abs(side), 0.5f * park->loopExit.x);
    EXPECT_LT(car->transform()->position().y, 1.2f);
    EXPECT_GT(car->transform()->up().y, 0.97f);
    EXPECT_LT(std::abs(rb->velocity().y), 0.5f);
    EXPECT_LT(glm::length(rb->angularVelocity()), 0.5f);
    EXPECT_GT(controller->speed(), 30.0f);
    EXPECT_EQ(logs.ErrorCount(), 0);
  }
}

TEST(WorldBuildersTest, shipped_town_bakes_walkways_and_every_district_holds_its_spawn_points) {
  test::TestWorld tw({.installGame = true});
  test::LogCapture logs;
  PlayerPrefs::SetInt("Mode", 2);
  tw.LoadScene("OpenWorldNew");
  tw.StepFrames(2);
  EXPECT_EQ(logs.ErrorCount(), 0);
  CityBuilder* city = FindObjectOfType<CityBuilder>();
  ASSERT_NE(city, nullptr);
  EXPECT_GT(city->walkers, 20);
  EXPECT_GT(city->trafficCars, 0);
  NavMeshSurface* nav = FindObjectOfType<NavMeshSurface>();
  ASSERT_NE(nav, nullptr);
  EXPECT_GT(nav->polygonCount(), 0);
  std::vector<Detector*> districts = FindObjectsOfType<Detector>(true);
  EXPECT_GE(districts.size(), 5u);
  for (Detector* d : districts) {
    SCOPED_TRACE(d->gameObject->name());
    auto* box = d->gameObject->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(d->Spawners.empty());
    for (const auto& p : d->Spawners) {
      ASSERT_TRUE(p);
      const Vector3 local = p->transform()->position() - d->transform->position();
      EXPECT_LE(std::abs(local.x), 0.5f * box->size().x);
      EXPECT_LE(std::abs(local.z), 0.5f * box->size().z);
      // A far car sent here lands on a road, not in a building.
      RaycastHit hit;
      const Vector3 at = p->transform()->position();
      ASSERT_TRUE(Physics::Raycast({at.x, 50, at.z}, {0, -1, 0}, hit, 100));
      // (A far car the start-up pass already sent here stands on it.)
      if (hit.collider->CompareTag("Traffic")) continue;
      EXPECT_LT(hit.point.y, 0.2f) << hit.collider->gameObject->name();
    }
  }
}

}  // namespace
}  // namespace tv
