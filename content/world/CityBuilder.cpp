/*
 * Generates a town from its layout data in Awake: roads with pavements and building rows, a park,
 * free pieces, then traffic and pedestrians. Avenues run along Z and streets along X, and the line
 * and lane helpers take an alongZ flag so that one routine serves both. Each crowd is kept in
 * crowds_ with the number of walkers placed so far, which lets SetCrowdScale add more later
 * without building the town again. It works from what Awake stored, so it has an effect only after
 * Awake has run.
 */
#include "content/world/CityBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/ContentData.h"
#include "content/world/WorldKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "platform/traffic/TrafficLane.h"
#include "platform/traffic/TrafficSpawner.h"

namespace tv {

using worldkit::Json;
using worldkit::ReadFloat;

namespace {
constexpr int kWalkLayer = 8;  // the pedestrians' navigation mesh bakes from this layer only
// Far detail the gameplay cameras stop drawing (their per-layer draw distances): park trees
// beyond 200 m, road markings beyond 150 m.
constexpr int kTreeLayer = 12;
constexpr int kMarkingLayer = 13;

const std::vector<std::string> kFacades = {"Materials/Concrete", "Materials/Brick",
                                           "Materials/Stone", "Materials/Sandstone"};

// Anything but an array gives an empty list, and entries that are not numbers are dropped, so
// callers must check the size: ["a", 5] comes back with one value.
std::vector<float> Floats(const Json& j) {
  std::vector<float> v;
  if (j.is_array())
    for (const Json& e : j)
      if (e.is_number()) v.push_back(e.get<float>());
  return v;
}

// A negative count becomes 0; a missing key or a value that is not an integer gives the fallback.
int Count(const Json& j, const char* key, int fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? std::max(0, it->get<int>()) : fallback;
}

void Road(Transform* parent, const std::string& name, Vector3 centre, Vector3 size, int& pieces) {
  WorldBox b;
  b.name = name;
  b.center = centre;
  b.size = size;
  b.material = "Materials/Asphalt";
  b.solid = false;
  worldkit::AddBox(parent, b);
  ++pieces;
}

// Dashes down the middle, along Z (alongZ) or X.
void CentreLine(Transform* parent, const std::string& name, float fixed, float from, float to,
                bool alongZ, int& pieces) {
  GameObject* line = GameObject::Create(name, parent);
  int n = 0;
  // s is the start of a 4 m dash, repeated every 12 m, and the condition keeps the last one short
  // of the road's end. From -100 to 100 that makes 16 dashes, the first starting at -96 and the
  // last at 84.
  for (float s = from + 4; s + 4 < to; s += 12) {
    WorldBox b;
    b.name = "Dash" + std::to_string(n++);
    b.center = alongZ ? Vector3(fixed, 0.02f, s + 2) : Vector3(s + 2, 0.02f, fixed);
    b.size = alongZ ? Vector3(0.25f, 0.02f, 4) : Vector3(4, 0.02f, 0.25f);
    b.material = "Materials/Paint";
    b.solid = false;
    b.layer = kMarkingLayer;
    worldkit::AddBox(line->transform(), b);
    ++pieces;
  }
}

// A looped lane: out on the right-hand side, round the end, back on the other side.
void Lane(Transform* parent, const std::string& name, float fixed, float from, float to,
          bool alongZ, float speed) {
  GameObject* g = GameObject::Create(name, parent);
  auto* lane = g->AddComponent<TrafficLane>();
  lane->loop = true;
  lane->speedLimit = speed;
  // World positions in driving order. For a road from -100 to 100 the way out has points at -85,
  // -45, -5, 35 and 75; 97 on the centre line turns the lane round, 85 down to -75 leads back, and
  // -97 closes the loop. The 0.1 in the loop conditions keeps a point that lands on the limit from
  // being lost to rounding.
  std::vector<Vector3> pts;
  const float side = 3.5f;
  // Driving on the right: heading +Z the right is +X; heading +X the right is -Z.
  for (float s = from + 15; s <= to - 15 + 0.1f; s += 40)
    pts.push_back(alongZ ? Vector3(fixed + side, 0, s) : Vector3(s, 0, fixed - side));
  pts.push_back(alongZ ? Vector3(fixed, 0, to - 3) : Vector3(to - 3, 0, fixed));
  for (float s = to - 15; s >= from + 15 - 0.1f; s -= 40)
    pts.push_back(alongZ ? Vector3(fixed - side, 0, s) : Vector3(s, 0, fixed + side));
  pts.push_back(alongZ ? Vector3(fixed, 0, from + 3) : Vector3(from + 3, 0, fixed));
  int i = 0;
  for (const Vector3& p : pts) {
    GameObject* pt = GameObject::Create("Point" + std::to_string(i++), g->transform());
    pt->transform()->SetPosition(p);
  }
}
}  // namespace

void CityBuilder::Reflect(Reflector<CityBuilder>& r) {
  TV_FIELD(r, layout);
  TV_FIELD(r, trafficCars);
  TV_FIELD(r, walkers);
  TV_FIELD(r, pieces);
  TV_OP(r, SetCrowdScale);
}

void CityBuilder::Awake() {
  // Counts of what this build made (a dumped scene carries the last ones).
  pieces = 0;
  walkers = 0;
  const Json data = LoadContentData(layout);
  Transform* root = transform;
  World::ConstructionScope scope;  // every piece whole before anything wakes

  // Ground: one wide solid slab, its top at y 0.
  if (worldkit::AddGround(root, data, {400, 1, 400}, "Materials/Ground")) ++pieces;

  GameObject* roads = GameObject::Create("Roads", root);
  GameObject* blocks = GameObject::Create("Blocks", root);
  GameObject* lanes = GameObject::Create("TrafficLanes", root);
  const float speed = ReadFloat(data, "laneSpeed", 40);

  // Runs on over all avenues and both sides, so heights and facades keep cycling instead of
  // starting again with each row.
  int house = 0;
  for (const Json& a : worldkit::Objects(data, "avenues", layout)) {
    const std::string name = worldkit::Get<std::string>(a, "name", std::string("Avenue"));
    const float x = ReadFloat(a, "x", 0), z0 = ReadFloat(a, "z0", -100),
                z1 = ReadFloat(a, "z1", 100);
    const float w = ReadFloat(a, "width", 12);
    Road(roads->transform(), name, {x, 0.005f, 0.5f * (z0 + z1)}, {w, 0.01f, z1 - z0}, pieces);
    CentreLine(roads->transform(), name + "Line", x, z0, z1, true, pieces);
    Lane(lanes->transform(), name + "Lane", x, z0, z1, true, speed);

    const float pw = ReadFloat(a, "pavement", 4);
    const float depth = ReadFloat(a, "buildingDepth", 10);
    const float blockLen = ReadFloat(a, "blockLength", 50), gap = ReadFloat(a, "gap", 10);
    std::vector<float> heights = Floats(worldkit::Get<Json>(a, "heights", Json()));
    // The list must not stay empty, as its size is the divisor when a height is picked below.
    if (heights.empty()) heights = {8};
    int b = 0;
    for (const Json& seg : worldkit::Objects(a, "segments", layout)) {
      const std::vector<float> zz = Floats(worldkit::Get<Json>(seg, "z", Json()));
      if (zz.size() != 2 || zz[1] <= zz[0]) {
        Debug::LogError(layout + ": " + name + " has a segment without [from, to]");
        continue;
      }
      for (int side : {1, -1}) {
        // For a 12 m avenue with 4 m pavements the centre is 6 + 2 = 8 m from the middle. The
        // pavement's top is at 0.15, the height at which PlaceWalkers sets the walkers down.
        const float px = x + side * (0.5f * w + 0.5f * pw);
        WorldBox p;
        p.name = name + (side > 0 ? "EastPavement" : "WestPavement") + std::to_string(b);
        p.center = {px, 0.075f, 0.5f * (zz[0] + zz[1])};
        p.size = {pw, 0.15f, zz[1] - zz[0]};
        p.layer = kWalkLayer;
        worldkit::AddBox(roads->transform(), p);
        ++pieces;
        // Buildings behind the pavement, alleys between them.
        const float bx = x + side * (0.5f * w + pw + 0.5f * depth);
        int k = 0;
        // Buildings keep 2 m clear of both ends of the segment. From 0 to 100 with 50 m blocks and
        // 10 m gaps they run from 2 to 52 and from 62 to 98, the second cut short. A start with 6
        // m or less left is dropped, so the cut never leaves a sliver.
        for (float s = zz[0] + 2; s < zz[1] - 6; s += blockLen + gap, ++k) {
          const float e = std::min(s + blockLen, zz[1] - 2);
          const float h = heights[static_cast<size_t>(house) % heights.size()];
          WorldBox hb;
          hb.name = name + (side > 0 ? "East" : "West") + "Block" + std::to_string(b) + "_" +
                    std::to_string(k);
          hb.center = {bx, 0.5f * h, 0.5f * (s + e)};
          hb.size = {depth, h, e - s};
          hb.material = kFacades[static_cast<size_t>(house) % kFacades.size()];
          GameObject* bld = worldkit::AddBox(blocks->transform(), hb);
          ++house;
          ++pieces;
          // Window bands on the street face.
          for (float fy = 2.0f; fy + 1.0f < h; fy += 3.5f) {
            // fy is the height of the band's middle above the ground. A building 8 m high gets two
            // bands, at 2 and 5.5; one of 3 m or less gets none.
            WorldBox win;
            win.name = "Windows";
            // Local to the building, whose origin is its centre: -side points to the avenue, and
            // half the height comes off because fy counts from the ground.
            win.center = {-side * (0.5f * depth + 0.03f), fy - 0.5f * h, 0};
            win.size = {0.06f, 1.4f, std::max(1.0f, e - s - 3)};
            win.material = "Materials/Glass";
            win.solid = false;
            worldkit::AddBox(bld->transform(), win);
            ++pieces;
          }
        }
        // A pavement that does not end at a crossing ends at a house with a door.
        if (worldkit::Get<bool>(seg, "door", false)) {
          WorldBox eh;
          eh.name = name + (side > 0 ? "East" : "West") + "EndHouse" + std::to_string(b);
          // The house is 8 m deep and centred 4 m past the segment, so its front is flush with the
          // pavement's end. The door sits on that face, at local z -4, with its foot at ground
          // level.
          eh.center = {px, 4, zz[1] + 4};
          eh.size = {pw + 2, 8, 8};
          eh.material = "Materials/Brick";
          worldkit::AddBox(blocks->transform(), eh);
          WorldBox door;
          door.name = "Door";
          door.center = {0, 1.1f - 4, -4.05f};
          door.size = {1.4f, 2.2f, 0.1f};
          door.material = "Materials/Wood";
          door.solid = false;
          worldkit::AddBox(blocks->transform()->Find(eh.name), door);
          pieces += 2;
        }
      }
      ++b;
    }
  }

  for (const Json& s : worldkit::Objects(data, "streets", layout)) {
    const std::string name = worldkit::Get<std::string>(s, "name", std::string("Street"));
    const float z = ReadFloat(s, "z", 0), x0 = ReadFloat(s, "x0", -100),
                x1 = ReadFloat(s, "x1", 100);
    const float w = ReadFloat(s, "width", 12);
    // Laid 1 mm lower than the avenues, so where the two cross the avenue lies on top and the
    // surfaces do not share a height.
    Road(roads->transform(), name, {0.5f * (x0 + x1), 0.004f, z}, {x1 - x0, 0.01f, w}, pieces);
    CentreLine(roads->transform(), name + "Line", z, x0, x1, false, pieces);
    if (worldkit::Get<bool>(s, "traffic", true))
      Lane(lanes->transform(), name + "Lane", z, x0, x1, false, speed);
  }

  // The park: lawn, pond, paths and trees whose trunks are solid.
  if (auto p = data.find("park"); p != data.end() && p->is_object()) {
    GameObject* park =
        GameObject::Create(worldkit::Get<std::string>(*p, "name", std::string("Park")), root);
    const Vector3 c = worldkit::ReadGround(worldkit::Get<Json>(*p, "center", Json()), 0, {0, 0, 0});
    const Vector3 s = worldkit::ReadGround(worldkit::Get<Json>(*p, "size", Json()), 0, {60, 0, 60});
    park->transform()->SetPosition(c);
    worldkit::AddBox(
        park->transform(),
        {"Lawn", {0, 0.01f, 0}, {s.x, 0.02f, s.z}, {0, 0, 0}, "Materials/Grass", "Cube", false});
    worldkit::AddBox(park->transform(), {"Pond",
                                         {0.2f * s.x, 0.03f, -0.25f * s.z},
                                         {0.3f * s.x, 0.02f, 0.2f * s.z},
                                         {0, 0, 0},
                                         "Materials/Water",
                                         "Cube",
                                         false});
    worldkit::AddBox(
        park->transform(),
        {"Path", {0, 0.025f, 0}, {3, 0.02f, s.z}, {0, 0, 0}, "Materials/Sand", "Cube", false});
    const int trees = Count(*p, "trees", 20);
    for (int i = 0; i < trees; ++i) {
      // Keep the middle path and the pond clear.
      float tx = (worldkit::Scatter(i, 1) - 0.5f) * (s.x - 6);
      const float tz = (worldkit::Scatter(i, 2) - 0.5f) * (s.z - 6);
      // Moves trees away from the 3 m path: 2 becomes 7 and -1 becomes -6, so none is left within
      // 5 m of the middle.
      if (std::abs(tx) < 4) tx += tx < 0 ? -5 : 5;
      // Drops a tree in the pond's strip, which reaches to the edge of the park. In a 60 by 60
      // park the pond spans z -21 to -9 and the strip -24 to -6. Dropped trees are not replaced,
      // so the park can hold fewer than the layout's number.
      if (tx > 0.02f * s.x && tz < -0.1f * s.z && tz > -0.4f * s.z) continue;
      GameObject* tree = GameObject::Create("Tree" + std::to_string(i), park->transform());
      tree->transform()->SetLocalPosition({tx, 0, tz});
      const float h = 3 + 3 * worldkit::Scatter(i, 3);
      WorldBox trunk{"Trunk",   {0, 0.5f * h, 0}, {0.5f, h, 0.5f},
                     {0, 0, 0}, "Materials/Bark", "Cylinder",
                     true};
      trunk.layer = kTreeLayer;
      worldkit::AddBox(tree->transform(), trunk);
      // A cylinder model is 2 high for a scale of 1; the box collider above keeps the true size.
      tree->transform()->Find("Trunk/Surface")->SetLocalScale({0.5f, 0.5f * h, 0.5f});
      WorldBox crown{"Crown",   {0, h + 1.2f, 0},   {3.2f, 3.2f, 3.2f},
                     {0, 0, 0}, "Materials/Leaves", "Sphere",
                     false};
      crown.layer = kTreeLayer;
      worldkit::AddBox(tree->transform(), crown);
      pieces += 3;
    }
  }

  GameObject* extras = GameObject::Create("Pieces", root);
  worldkit::BuildPieces(extras->transform(), data, layout);

  // Traffic: the spawner keeps the layout's count on the lanes.
  baseTraffic_ = Count(data, "trafficCars", 0);
  trafficCars = baseTraffic_;
  if (auto* spawner = FindObjectOfType<TrafficSpawner>()) spawner->maxCars = trafficCars;

  // Walkers: spread along each group's pavements, facing +Z where they walk.
  for (const Json& c : worldkit::Objects(data, "crowds", layout)) {
    Crowd crowd;
    const std::string holder = worldkit::Get<std::string>(c, "holder", std::string(""));
    // The group is looked up by name and must already be in the scene; the builder does not create
    // it.
    GameObject* h = GameObject::Find(holder);
    if (!h) {
      Debug::LogError(layout + ": no pedestrian group \"" + holder + "\" in the scene");
      continue;
    }
    crowd.holder = h;
    crowd.lanesX = Floats(worldkit::Get<Json>(c, "x", Json()));
    const std::vector<float> zz = Floats(worldkit::Get<Json>(c, "z", Json()));
    // PlaceWalkers divides by the number of lanes to pick one, so a crowd without lanes must not
    // get as far as crowds_.
    if (crowd.lanesX.empty() || zz.size() != 2) {
      Debug::LogError(layout + ": crowd \"" + holder + "\" needs x lanes and a [from, to] z");
      continue;
    }
    crowd.z0 = zz[0];
    crowd.z1 = zz[1];
    crowd.count = Count(c, "count", 0);
    PlaceWalkers(crowd, crowd.count);
    crowds_.push_back(std::move(crowd));
  }
}

void CityBuilder::PlaceWalkers(Crowd& c, int upTo) {
  if (!c.holder) return;
  // Carries on where the last call stopped, so it only adds: with 10 placed, a target of 20 makes
  // numbers 10 to 19, and a later target of 10 makes none. placed advances even when Instantiate
  // returns null, which is why walkers is counted separately.
  for (; c.placed < upTo; ++c.placed) {
    const int i = c.placed;
    const float x = c.lanesX[static_cast<size_t>(i) % c.lanesX.size()];
    const float z = c.z0 + (c.z1 - c.z0) * worldkit::Scatter(i, 7);
    if (GameObject* w = Instantiate("Pedestrian", Vector3(x, 0.15f, z), Quaternion(1, 0, 0, 0),
                                    c.holder->transform())) {
      w->SetName("Walker" + std::to_string(100 + i));
      ++walkers;
    }
  }
}

void CityBuilder::SetCrowdScale(float scale) {
  scale = std::clamp(scale, 0.0f, 16.0f);
  // Crowds do not shrink: a scale of 1 after 4 removes nobody, while the traffic limit below does
  // come down. Halves round up, so 25 walkers at 1.5 become 38.
  for (Crowd& c : crowds_) PlaceWalkers(c, static_cast<int>(std::lround(c.count * scale)));
  // Scaled from the layout's own count, not from the current one, so a scale of 2 followed by 4
  // gives four times the traffic, not eight.
  trafficCars = static_cast<int>(std::lround(baseTraffic_ * scale));
  if (auto* spawner = FindObjectOfType<TrafficSpawner>()) spawner->maxCars = trafficCars;
}

}  // namespace tv
