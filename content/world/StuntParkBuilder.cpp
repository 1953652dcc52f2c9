#include "content/world/StuntParkBuilder.h"

#include <cmath>

#include "content/ContentData.h"
#include "content/world/LoopLane.h"
#include "content/world/WorldKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

namespace tv {

using worldkit::Json;
using worldkit::ReadFloat;

void StuntParkBuilder::Reflect(Reflector<StuntParkBuilder>& r) {
  TV_FIELD(r, layout);
  TV_FIELD(r, pieces);
  TV_FIELD(r, loopHeight);
  TV_FIELD(r, loopLeadAngle);
  TV_FIELD(r, loopExit);
}

// The loop: a ribbon that turns once over in the vertical plane, shifting sideways as it goes so
// the car comes down beside the lane it went up. Its side view is tightened as the car slows:
// the curvature holds the load on the wheels at `load` g for a car entering at `speed`, until the
// top radius is reached (a tighter top would catch a car's length). A circle would press a car
// entering fast enough for its top into the ground at six times its weight, far past what the
// suspension holds. The surface shifts sideways along the distance round, so unrolled flat it is
// a lane that is nearly straight: a car on the run-in's heading goes round without steering. The
// driving surface and its rails are one smooth triangle mesh (slabs would give the wheels a bump
// at every joint); the slabs are only its look.
int StuntParkBuilder::BuildLoop(const worldkit::Json& l) {
  constexpr float g = 9.81f;
  const float v0 = std::clamp(ReadFloat(l, "speed", 90), 30.0f, 300.0f) / 3.6f;
  const float load = std::clamp(ReadFloat(l, "load", 3.5f), 1.5f, 10.0f) * g;
  const float topRadius = std::max(3.0f, ReadFloat(l, "topRadius", 8));
  const float w = std::max(3.0f, ReadFloat(l, "width", 6));
  const float railHeight = std::max(0.0f, ReadFloat(l, "rail", 0.6f));
  const float runIn = std::max(0.0f, ReadFloat(l, "runIn", 120));
  const float step = std::clamp(ReadFloat(l, "step", 0.5f), 0.1f, 5.0f);
  // Over this many metres at each end the bend grows from nothing and dies away again: a sudden
  // bend loads a car's springs all at once on the way in and lets them go all at once on the way
  // out.
  const float transition = std::clamp(ReadFloat(l, "transition", 20), 0.0f, 60.0f);
  const float footBend = (load - g) / (v0 * v0);

  // The side view (y up, z ahead) at every `step` metres of arc; phi is the climb angle.
  struct Row {
    float s, y, z, phi;
  };
  std::vector<Row> rows{{0, 0, 0, 0}};
  {
    float phi = 0, y = 0, z = 0, s = 0, since = 0;
    const float ds = 0.01f;
    while (phi < glm::two_pi<float>() && s < 2000) {
      const float v2 = std::max(1.0f, v0 * v0 - 2 * g * y);
      float k = std::min((load - g * std::cos(phi)) / v2, 1.0f / topRadius);
      if (transition > 0) {
        // The bend rises linearly from the foot and falls linearly to the foot of the way down,
        // where the turn still to go is k^2 * transition / (2 * footBend).
        const float left = std::max(0.0f, glm::two_pi<float>() - phi);
        k = std::min({k, footBend * s / transition, std::sqrt(2 * footBend * left / transition)});
      }
      // The last sliver of the turn is taken at once: float steps would never close it.
      phi = glm::two_pi<float>() - phi - k * ds < 1e-4f ? glm::two_pi<float>() : phi + k * ds;
      y += std::sin(phi) * ds;
      z += std::cos(phi) * ds;
      s += ds;
      since += ds;
      if (since >= step || phi >= glm::two_pi<float>()) {
        rows.push_back({s, y, z, phi});
        since = 0;
      }
    }
  }
  const float length = rows.back().s;
  const float railFade = std::max(0.1f, ReadFloat(l, "railFade", 10));
  // The way down ends a little off the ground it started on: bend the whole side view by that
  // much, smoothly and level at both ends, so it meets the ground flat.
  const float miss = rows.back().y;
  for (Row& r : rows) {
    const float u = r.s / length;
    r.y -= miss * u * u * (3 - 2 * u);
    r.phi -= miss * 6 * u * (1 - u) / length;
  }
  rows.back().y = 0;
  // A car going round loses some of its sideways drift (the wheels on either side meet the
  // tightening lane at different points), so the lane's sideways shift eases off along it: its
  // share of the full shift at a share u of the way round.
  const float ease = std::clamp(ReadFloat(l, "ease", 0.4f), 0.0f, 0.45f);
  auto share = [&](float s) {
    const float u = s / length;
    return (u - ease * u * u) / (1 - ease);
  };
  // Where the way down passes the way up, the two lanes must stand apart by a lane and a margin
  // (a car drifts across its lane on the way round).
  const float gap = std::max(1.0f, ReadFloat(l, "gap", 6));
  float offset = std::max(0.0f, ReadFloat(l, "offset", 0));
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (rows[j].s - rows[i].s > 2 * w &&
          std::hypot(rows[j].y - rows[i].y, rows[j].z - rows[i].z) < 4.0f)
        offset = std::max(offset, (w + gap) / (share(rows[j].s) - share(rows[i].s)));
  const float leadAngle = glm::degrees(std::atan2(offset / (1 - ease), length));

  GameObject* loop = GameObject::Create("Loop", transform);
  loop->transform()->SetPosition(
      worldkit::ReadGround(worldkit::Get<Json>(l, "foot", Json()), 0, {0, 0, 0}));
  loop->transform()->SetRotation(Euler(0, ReadFloat(l, "yaw", 0), 0));
  loopLeadAngle = leadAngle;
  loopExit = {offset, 0, rows.back().z};
  loopHeight = 0;
  for (const Row& r : rows) loopHeight = std::max(loopHeight, r.y);

  auto centre = [&](const Row& r) { return Vector3(offset * share(r.s), r.y, r.z); };
  auto inward = [](const Row& r) { return Vector3(0, std::cos(r.phi), -std::sin(r.phi)); };
  const Vector3 side(0.5f * w, 0, 0);

  // Rows of eight points: left rail top, left edge, centre, right edge, right rail top, and the
  // floor's left, centre and right. The lane is on a layer of its own that car bodies pass
  // through: only the wheels' rays ride it, and its bump stop carries a car pressed past its
  // springs. A car's flat underside on the lane itself would dig into it where the loop tightens
  // towards the top. The solid floor under it catches whatever sinks further.
  constexpr float kFloorDepth = 0.35f;
  std::vector<Vector3> v;
  std::vector<int> lane, solid;
  for (const Row& r : rows) {
    const Vector3 c = centre(r), up = inward(r), down = up * -kFloorDepth;
    // The rails sink into the lane over its last stretch, where it meets the open ground: a car
    // running along an edge there rolls off it instead of catching the rail's end.
    const float rail = railHeight * std::clamp((length - r.s) / railFade, 0.0f, 1.0f);
    v.insert(v.end(), {c - side + up * rail, c - side, c, c + side, c + side + up * rail,
                       c - side + down, c + down, c + side + down});
  }
  constexpr int kRow = 8;
  for (int i = 0; i + 1 < static_cast<int>(rows.size()); ++i) {
    auto quad = [&](std::vector<int>& out, int a, int b) {
      const int c = a + kRow, d = b + kRow;
      out.insert(out.end(), {a, c, b, b, c, d});
    };
    const int o = i * kRow;
    quad(lane, o + 1, o + 2);
    quad(lane, o + 2, o + 3);
    quad(solid, o + 0, o + 5);  // left rail, from its top down to the floor
    quad(solid, o + 3, o + 4);
    quad(solid, o + 7, o + 3);
    quad(solid, o + 5, o + 6);
    quad(solid, o + 6, o + 7);
  }
  GameObject* laneObject = GameObject::Create("Lane", loop->transform());
  laneObject->SetLayer(kLoopLaneLayer);
  laneObject->AddComponent<MeshCollider>()->SetMesh(v, std::move(lane));
  laneObject->AddComponent<LoopLane>();
  Physics::IgnoreLayerCollision(kLoopLaneLayer, 0);
  auto* floor = loop->AddComponent<MeshCollider>();
  floor->SetMesh(std::move(v), std::move(solid));
  // A car on the floor or brushing a rail slides on rather than stopping dead.
  floor->SetFriction(0.05f);

  int made = 1;
  const float thick = 0.3f;
  const size_t every = std::max<size_t>(1, static_cast<size_t>(std::lround(1.5f / step)));
  for (size_t i = 0, n = 0; i + 1 < rows.size(); i += every, ++n) {
    const Row& r0 = rows[i];
    const Row& r1 = rows[std::min(rows.size() - 1, i + every)];
    const Row mid{0.5f * (r0.s + r1.s), 0.5f * (r0.y + r1.y), 0.5f * (r0.z + r1.z),
                  0.5f * (r0.phi + r1.phi)};
    const Vector3 c = 0.5f * (centre(r0) + centre(r1)), up = inward(mid);
    const Vector3 along = centre(r1) - centre(r0);
    if (Magnitude(along) < 0.01f) continue;
    const Quaternion q = LookRotation(glm::normalize(along), up);
    const float len = Magnitude(along) + 0.1f;
    const std::string id = std::to_string(n);
    GameObject* slab =
        worldkit::AddBox(loop->transform(), {"Track" + id,
                                             c - up * (0.5f * thick + 0.02f),
                                             {w, thick, len},
                                             {0, 0, 0},
                                             n % 2 ? "Materials/Ramp" : "Materials/Paint",
                                             "Cube",
                                             false});
    slab->transform()->SetLocalRotation(q);
    const float railLook = railHeight * std::clamp((length - mid.s) / railFade, 0.0f, 1.0f);
    for (int s : {-1, 1}) {
      GameObject* rail = worldkit::AddBox(
          loop->transform(),
          {"Rail" + id + (s < 0 ? "L" : "R"),
           c + side * static_cast<float>(s) + Vector3(s * 0.1f, 0, 0) + up * (0.5f * railLook),
           {0.2f, std::max(0.05f, railLook), len},
           {0, 0, 0},
           n % 2 ? "Materials/KerbWhite" : "Materials/KerbRed",
           "Cube",
           false});
      rail->transform()->SetLocalRotation(q);
    }
    made += 3;
  }
  // The run-in and run-out lanes painted on the ground along the loop's lead angle.
  const float lean = glm::radians(leadAngle);
  const Vector3 ahead(std::sin(lean), 0, std::cos(lean));
  const Quaternion laneTurn = Euler(0, leadAngle, 0);
  for (int k = 0; k < 2; ++k) {
    const Vector3 mid = k == 0 ? -ahead * (0.5f * runIn) : loopExit + ahead * (0.5f * runIn);
    GameObject* lane = worldkit::AddBox(loop->transform(), {k == 0 ? "RunIn" : "RunOut",
                                                            mid + Vector3(0, 0.008f, 0),
                                                            {w - 1, 0.01f, runIn},
                                                            {0, 0, 0},
                                                            "Materials/Asphalt",
                                                            "Cube",
                                                            false});
    lane->transform()->SetLocalRotation(laneTurn);
    ++made;
  }
  // Where a run at the loop starts: the far end of the run-in, facing along it.
  GameObject* start = GameObject::Create("LoopStart", loop->transform());
  start->transform()->SetLocalPosition(-ahead * runIn + Vector3(0, 0.6f, 0));
  start->transform()->SetLocalRotation(laneTurn);
  return made;
}

void StuntParkBuilder::Awake() {
  pieces = 0;  // counts of this build only (a dumped scene carries the last ones)
  const Json data = LoadContentData(layout);
  Transform* root = transform;
  World::ConstructionScope scope;

  if (worldkit::AddGround(root, data, {400, 1, 400}, "Materials/Ground")) ++pieces;

  // The bowl: slabs round a ring, each tilted up towards the outside, so a car circling inside
  // rides the bank.
  if (auto b = data.find("bowl"); b != data.end() && b->is_object()) {
    GameObject* bowl = GameObject::Create("Bowl", root);
    bowl->transform()->SetPosition(
        worldkit::ReadGround(worldkit::Get<Json>(*b, "center", Json()), 0, {0, 0, 0}));
    const float radius = ReadFloat(*b, "radius", 25), width = ReadFloat(*b, "width", 10);
    const float bank = ReadFloat(*b, "bank", 25);
    const int n = std::max(8, worldkit::Get<int>(*b, "segments", 24));
    const float chord = 2 * (radius + width) * std::sin(glm::pi<float>() / n) + 0.6f;
    worldkit::AddBox(bowl->transform(), {"Floor",
                                         {0, 0.01f, 0},
                                         {2 * radius, 0.02f, 2 * radius},
                                         {0, 0, 0},
                                         "Materials/Concrete",
                                         "Cylinder",
                                         false});
    for (int i = 0; i < n; ++i) {
      const float yaw = 360.0f * i / n;
      const float a = glm::radians(yaw);
      const Vector3 out(std::sin(a), 0, std::cos(a));
      const float rise = width * std::sin(glm::radians(bank));
      const Vector3 c = out * (radius + 0.5f * width * std::cos(glm::radians(bank))) +
                        Vector3(0, 0.5f * rise - 0.25f, 0);
      worldkit::AddBox(bowl->transform(), {"Bank" + std::to_string(i),
                                           c,
                                           {chord, 0.5f, width},
                                           {-bank, yaw, 0},
                                           i % 2 ? "Materials/Ramp" : "Materials/Concrete"});
      ++pieces;
    }
    // The bowl's fence: stops a car that leaves the top of the bank.
    for (int i = 0; i < n; ++i) {
      const float yaw = 360.0f * i / n;
      const float a = glm::radians(yaw);
      const Vector3 out(std::sin(a), 0, std::cos(a));
      const float rim = radius + width * std::cos(glm::radians(bank)) + 0.4f;
      worldkit::AddBox(bowl->transform(),
                       {"Fence" + std::to_string(i),
                        out * rim + Vector3(0, 0.6f, 0),
                        {chord, 1.2f + 2 * width * std::sin(glm::radians(bank)), 0.4f},
                        {0, yaw, 0},
                        "Materials/Barrier"});
      ++pieces;
    }
  }

  // The half-pipe: two quarter-circle walls facing each other across a flat bottom, along Z.
  if (auto h = data.find("halfPipe"); h != data.end() && h->is_object()) {
    GameObject* pipe = GameObject::Create("HalfPipe", root);
    pipe->transform()->SetPosition(
        worldkit::ReadGround(worldkit::Get<Json>(*h, "center", Json()), 0, {0, 0, 0}));
    pipe->transform()->SetRotation(Euler(0, ReadFloat(*h, "yaw", 0), 0));
    const float r = ReadFloat(*h, "radius", 7), length = ReadFloat(*h, "length", 60);
    const float flat = ReadFloat(*h, "flat", 8);
    const int n = std::max(3, worldkit::Get<int>(*h, "segments", 7));
    worldkit::AddBox(pipe->transform(), {"Bottom",
                                         {0, 0.01f, 0},
                                         {flat, 0.02f, length},
                                         {0, 0, 0},
                                         "Materials/Concrete",
                                         "Cube",
                                         false});
    for (int side : {1, -1}) {
      for (int i = 0; i < n; ++i) {
        // Slab i spans the arc from angle i to i + 1 (0 = the bottom, 90 = vertical).
        const float a0 = glm::radians(90.0f * i / n), a1 = glm::radians(90.0f * (i + 1) / n);
        const float am = 0.5f * (a0 + a1);
        const float arc = 2 * r * std::sin(0.5f * (a1 - a0)) + 0.15f;
        const float x = 0.5f * flat + r * std::sin(am);
        const float y = r - r * std::cos(am);
        worldkit::AddBox(pipe->transform(),
                         {(side > 0 ? "Right" : "Left") + std::to_string(i),
                          {side * (x + 0.25f * std::sin(am)), y - 0.25f * std::cos(am), 0},
                          {arc, 0.5f, length},
                          {0, 0, side * glm::degrees(am)},
                          i % 2 ? "Materials/Ramp" : "Materials/Concrete"});
        ++pieces;
      }
    }
  }

  // The drift pad: a wide smooth square with a painted ring to circle round.
  if (auto d = data.find("driftPad"); d != data.end() && d->is_object()) {
    GameObject* pad = GameObject::Create("DriftPad", root);
    pad->transform()->SetPosition(
        worldkit::ReadGround(worldkit::Get<Json>(*d, "center", Json()), 0, {0, 0, 0}));
    const Vector3 s =
        worldkit::ReadGround(worldkit::Get<Json>(*d, "size", Json()), 0, {100, 0, 100});
    worldkit::AddBox(pad->transform(), {"Surface",
                                        {0, 0.006f, 0},
                                        {s.x, 0.01f, s.z},
                                        {0, 0, 0},
                                        "Materials/Asphalt",
                                        "Cube",
                                        false});
    const int cones = worldkit::Get<int>(*d, "cones", 16);
    const float ring = 0.3f * std::min(s.x, s.z);
    for (int i = 0; i < cones; ++i) {
      const float a = glm::two_pi<float>() * i / cones;
      worldkit::AddBox(pad->transform(), {"Cone" + std::to_string(i),
                                          {ring * std::sin(a), 0.4f, ring * std::cos(a)},
                                          {0.5f, 0.8f, 0.5f},
                                          {0, 0, 0},
                                          "Materials/Ramp",
                                          "Cylinder",
                                          false});
      pad->transform()->Find("Cone" + std::to_string(i))->SetLocalScale({0.5f, 0.4f, 0.5f});
      ++pieces;
    }
    pieces += 1;
  }

  if (auto l = data.find("loop"); l != data.end() && l->is_object()) pieces += BuildLoop(*l);

  GameObject* extras = GameObject::Create("Pieces", root);
  worldkit::BuildPieces(extras->transform(), data, layout);
  pieces += static_cast<int>(extras->transform()->childCount());
}

}  // namespace tv
