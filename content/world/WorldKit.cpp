/*
 * Turns a JSON layout into scene objects. BuildPieces filters its lists through Objects, fills a
 * WorldBox or ramp arguments with the tolerant readers, and passes them on. AddRamp and AddGround
 * also reduce their shapes to a WorldBox, so AddBox is where pieces are finally made. The readers
 * answer a wrongly typed value with the caller's fallback, so the entry is still built.
 */
#include "content/world/WorldKit.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace tv::worldkit {
namespace {
void Look(GameObject* g, const WorldBox& b) {
  g->AddComponent<MeshFilter>()->mesh = b.mesh;
  auto* r = g->AddComponent<MeshRenderer>();
  if (auto m = Resources::Load<Material>(b.material))
    r->SetSharedMaterial(*m);
  else
    Debug::LogError("World layout: no material \"" + b.material + "\"");
}
}  // namespace

GameObject* AddBox(Transform* parent, const WorldBox& b) {
  GameObject* g = GameObject::Create(b.name, parent);
  g->transform()->SetLocalPosition(b.center);
  g->transform()->SetLocalRotation(Euler(b.euler));
  g->SetLayer(b.layer);
  if (!b.tag.empty()) g->SetTag(b.tag);
  if (!b.solid) {
    g->transform()->SetLocalScale(b.size);
    Look(g, b);
    return g;
  }
  g->AddComponent<BoxCollider>()->SetSize(b.size);
  // The returned object stays at scale 1, so turning or moving it later carries collider and look
  // together; the tag stays on it alone.
  GameObject* surface = GameObject::Create("Surface", g->transform());
  surface->SetLayer(b.layer);
  surface->transform()->SetLocalScale(b.size);
  Look(surface, b);
  return g;
}

GameObject* AddRamp(Transform* parent, const std::string& name, Vector3 foot, float yawDeg,
                    float length, float rise, float width, const std::string& material) {
  const float thickness = 0.5f;
  // Length is measured up the slope, so the rise must stay below it for asin: length 10 with rise
  // 20 is cut to 9.5, while rise 2 gives about 11.5 degrees and covers 9.8 m of ground.
  rise = std::clamp(rise, 0.05f, length * 0.95f);
  const float pitch = std::asin(rise / length);
  const float yaw = glm::radians(yawDeg);
  const Vector3 ahead(std::sin(yaw), 0, std::cos(yaw));
  // The slab's top face runs from the foot to the lip; its centre sits half a thickness below.
  const Vector3 mid = foot + ahead * (0.5f * length * std::cos(pitch)) + Vector3(0, 0.5f * rise, 0);
  // This unit vector points up out of the top face (its y is the cosine of the pitch), which is
  // why the centre subtracts it to get below.
  const Vector3 down =
      Vector3(-ahead.x * std::sin(pitch), std::cos(pitch), -ahead.z * std::sin(pitch));
  WorldBox b;
  b.name = name;
  b.center = mid - down * (0.5f * thickness);
  b.size = {width, thickness, length};
  b.euler = {-glm::degrees(pitch), yawDeg, 0};
  b.material = material;
  return AddBox(parent, b);
}

Vector3 ReadVec3(const Json& j, Vector3 fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  for (const auto& v : j)
    if (!v.is_number()) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The second number becomes z. A malformed pair returns the fallback whole, with its own y rather
// than the y argument, so a caller that needs a height puts it in both.
Vector3 ReadGround(const Json& j, float y, Vector3 fallback) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
  return {j[0].get<float>(), y, j[1].get<float>()};
}

bool AddGround(Transform* parent, const Json& layout, Vector3 defaultSize,
               const std::string& material) {
  auto g = layout.find("ground");
  if (g == layout.end() || !g->is_object()) return false;
  AddBox(parent, {"Ground",
                  ReadGround(Get<Json>(*g, "center", Json()), -0.5f, {0, -0.5f, 0}),
                  ReadGround(Get<Json>(*g, "size", Json()), 1, defaultSize),
                  {0, 0, 0},
                  material});
  return true;
}

float ReadFloat(const Json& j, const char* key, float fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

std::vector<Json> Objects(const Json& j, const char* key, const std::string& file) {
  std::vector<Json> out;
  if (!j.is_object()) return out;
  auto it = j.find(key);
  if (it == j.end()) return out;
  if (!it->is_array()) {
    Debug::LogError(file + ": \"" + key + "\" is not a list");
    return out;
  }
  for (const Json& e : *it) {
    if (e.is_object())
      out.push_back(e);
    else
      Debug::LogError(file + ": an entry of \"" + key + "\" is not an object");
  }
  return out;
}

float Scatter(int i, int salt) {
  // Unsigned arithmetic wraps, so negative inputs and overflow are well defined. The remainder
  // gives steps of 0.0001 from 0 to 0.9999, never 1; index 0 with salt 0 yields 0.
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h % 10000u) / 10000.0f;
}

void BuildPieces(Transform* parent, const Json& layout, const std::string& file) {
  {
    // Counts the entries Objects let through, before the check below: in a list of a string and
    // then a box, that box is number 1 in its log line and default name.
    int n = 0;
    for (const Json& e : Objects(layout, "boxes", file)) {
      ++n;
      if (!e.contains("center") || !e.contains("size")) {
        Debug::LogError(file + ": box " + std::to_string(n) + " needs a centre and a size");
        continue;
      }
      WorldBox b;
      b.name = Get<std::string>(e, "name", std::string("Box" + std::to_string(n)));
      b.center = ReadVec3(e["center"], b.center);
      b.size = ReadVec3(e["size"], b.size);
      // An absent rotation comes back as a null Json, which ReadVec3 turns down as no array,
      // leaving the default of no turn.
      b.euler = ReadVec3(Get<Json>(e, "rotation", Json()), b.euler);
      b.material = Get<std::string>(e, "material", b.material);
      b.mesh = Get<std::string>(e, "mesh", b.mesh);
      b.solid = Get<bool>(e, "solid", true);
      b.layer = Get<int>(e, "layer", 0);
      b.tag = Get<std::string>(e, "tag", std::string(""));
      AddBox(parent, b);
    }
  }
  {
    int n = 0;
    for (const Json& e : Objects(layout, "ramps", file)) {
      ++n;
      if (!e.contains("foot")) {
        Debug::LogError(file + ": ramp " + std::to_string(n) + " needs a foot");
        continue;
      }
      AddRamp(parent, Get<std::string>(e, "name", std::string("Ramp" + std::to_string(n))),
              ReadGround(e["foot"], 0, {0, 0, 0}), ReadFloat(e, "yaw", 0),
              ReadFloat(e, "length", 10), ReadFloat(e, "rise", 2), ReadFloat(e, "width", 6),
              Get<std::string>(e, "material", std::string("Materials/Ramp")));
    }
  }
}

}  // namespace tv::worldkit
