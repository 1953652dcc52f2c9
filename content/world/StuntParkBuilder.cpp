#include "content/world/StuntParkBuilder.h"

#include <cmath>

#include "content/ContentData.h"
#include "content/world/WorldKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace tv {

using worldkit::Json;
using worldkit::ReadFloat;

void StuntParkBuilder::Reflect(Reflector<StuntParkBuilder>& r) {
  TV_FIELD(r, layout);
  TV_FIELD(r, pieces);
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

  GameObject* extras = GameObject::Create("Pieces", root);
  worldkit::BuildPieces(extras->transform(), data, layout);
  pieces += static_cast<int>(extras->transform()->childCount());
}

}  // namespace tv
