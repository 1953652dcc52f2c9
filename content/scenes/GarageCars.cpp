/*
 * Registers the garage's car models from a data file: for each list entry a paint material, a
 * wreck material and a prefab under the car's name. RegisterGarageCars passes each entry through
 * ReadEntry, which replaces bad values with defaults, and stores the result in a prefab callback.
 * BuildCar runs only when that callback is called; it builds the shared "GarageCar" blueprint and
 * fits it to the stored entry, so the blueprint must be available by then.
 */
#include "content/scenes/GarageCars.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "content/ContentData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/CarAttributes.h"
#include "game/garage/CarParts.h"
#include "platform/vehicle/CarController.h"

namespace tv {
namespace {
using Json = nlohmann::ordered_json;

// These initial values are the defaults that a missing or rejected key leaves in place.
struct CarEntry {
  std::string name;
  int price = 0;
  bool unlockedByDefault = false;
  bool paintable = false;
  int health = 100;
  int shownHealth = 50;
  int shownSpeed = 150;
  float maxSpeed = 160;
  Vector3 size{1.8f, 0.6f, 4.2f};
  Color color{0.8f, 0.1f, 0.1f, 1};
};

// The index counts from 0, so "car 0" in the log is the model whose CarNumber is 1.
void Bad(size_t i, const std::string& what) {
  Debug::LogError(fmt::format("cars.json: car {}: {}; using the default", i, what));
}

// A missing key is silent, while a wrong type is logged. Types are strict: 1 is no bool and 2.5 no
// int, though a float takes any number. An empty string is refused too, since the name serves as a
// key.
template <class T>
void Read(const Json& e, size_t i, const char* key, T& out) {
  auto it = e.find(key);
  if (it == e.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) return void(out = it->template get<bool>());
  } else if constexpr (std::is_same_v<T, int>) {
    if (it->is_number_integer()) return void(out = it->template get<int>());
  } else if constexpr (std::is_same_v<T, float>) {
    if (it->is_number()) return void(out = it->template get<float>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (it->is_string() && !it->template get<std::string>().empty())
      return void(out = it->template get<std::string>());
  }
  Bad(i, fmt::format("\"{}\" has the wrong type", key));
}

// All or nothing: out is written only after every element has passed, so one bad number in a size
// keeps all three defaults instead of mixing the two.
void ReadFloats(const Json& e, size_t i, const char* key, float* out, size_t n) {
  auto it = e.find(key);
  if (it == e.end()) return;
  if (!it->is_array() || it->size() != n)
    return Bad(i, fmt::format("\"{}\" needs {} numbers", key, n));
  for (size_t k = 0; k < n; ++k)
    if (!(*it)[k].is_number()) return Bad(i, fmt::format("\"{}\" needs {} numbers", key, n));
  for (size_t k = 0; k < n; ++k) out[k] = (*it)[k].get<float>();
}

CarEntry ReadEntry(const Json& e, size_t i) {
  CarEntry c;
  // Set before the object check, so even a broken entry yields a named car.
  c.name = fmt::format("Car_{}", i);
  if (!e.is_object()) {
    Bad(i, "not an object");
    return c;
  }
  Read(e, i, "name", c.name);
  Read(e, i, "price", c.price);
  Read(e, i, "unlockedByDefault", c.unlockedByDefault);
  Read(e, i, "paintable", c.paintable);
  Read(e, i, "health", c.health);
  Read(e, i, "shownHealth", c.shownHealth);
  Read(e, i, "shownSpeed", c.shownSpeed);
  Read(e, i, "maxSpeed", c.maxSpeed);
  // Seeded with the defaults, because ReadFloats leaves the array alone on failure.
  float s[3] = {c.size.x, c.size.y, c.size.z};
  ReadFloats(e, i, "size", s, 3);
  // A car smaller than its wheels cannot stand on them.
  c.size = Vector3(std::max(s[0], 1.2f), std::max(s[1], 0.3f), std::max(s[2], 2.5f));
  float col[4] = {c.color.r, c.color.g, c.color.b, c.color.a};
  ReadFloats(e, i, "color", col, 4);
  c.color = Color(col[0], col[1], col[2], col[3]);
  return c;
}

// A path or renderer the blueprint lacks is skipped without a message. The material given replaces
// the renderer's whole list.
void Paint(GameObject* car, const char* path, const Material& m) {
  if (Transform* t = car->transform()->Find(path))
    if (auto* r = t->gameObject->GetComponent<MeshRenderer>()) r->SetSharedMaterials({m});
}

// Without a scale the part keeps the blueprint's own; a missing part is skipped.
void Place(GameObject* car, const char* path, const Vector3& pos, const Vector3* scale = nullptr) {
  Transform* t = car->transform()->Find(path);
  if (!t) return;
  t->SetLocalPosition(pos);
  if (scale) t->SetLocalScale(*scale);
}

// Shapes the shared blueprint to one model: hull and cabin to its size, wheels to its corners.
GameObject* BuildCar(const CarEntry& c, int number, const Material& paint, const Material& wreck,
                     Transform* parent) {
  World::ConstructionScope scope;  // wheels take their mounts when they wake, after the moves
  GameObject* car = BuildPrefab("GarageCar", parent);
  if (!car) return nullptr;
  car->SetName(c.name);
  const float w = c.size.x, h = c.size.y, l = c.size.z;
  // The hull's underside stays at 0.45 whatever its height. At the default height of 0.6 its
  // centre is at 0.75 and its top at 1.05.
  const float hullY = 0.45f + h * 0.5f;
  const Vector3 hull(w, h, l), cabin(w * 0.83f, 0.5f, l * 0.48f);
  const Vector3 wreckHull(w, h * 0.8f, l * 0.92f), wreckCabin(w * 0.8f, 0.35f, l * 0.42f);
  Place(car, "Body/Hull", {0, hullY, 0}, &hull);
  // The cabin is always 0.5 tall, so adding 0.25 to the hull's top rests it exactly on the roof.
  Place(car, "Body/Cabin", {0, 0.45f + h + 0.25f, -0.05f * l}, &cabin);
  Place(car, "DamagedBody/Hull", {0, hullY - 0.08f, 0}, &wreckHull);
  Place(car, "DamagedBody/Cabin", {0, 0.45f + h * 0.8f + 0.17f, -0.06f * l}, &wreckCabin);
  // The default size puts the wheels at x = 0.8, front 1.35 and rear -1.3. At the shortest length
  // ReadEntry allows, 2.5, the axles are still 0.95 apart; a lower limit would bring them
  // together.
  const float x = w * 0.5f - 0.1f, front = l * 0.5f - 0.75f, rear = -(l * 0.5f - 0.8f);
  Place(car, "FL", {-x, 0.68f, front});
  Place(car, "FR", {x, 0.68f, front});
  Place(car, "RL", {-x, 0.68f, rear});
  Place(car, "RR", {x, 0.68f, rear});
  const Vector3 lamp(w * 0.65f, 0.12f, 0.05f);
  // The lamp is 0.05 deep and centred 0.03 behind the tail, so its near face clears the hull by
  // 0.005.
  Place(car, "BrakeFlare", {0, hullY + h * 0.2f, -l * 0.5f - 0.03f}, &lamp);
  Place(car, "ExitPoint", {-(w * 0.5f + 0.7f), 0, 0.1f * l});
  const Vector3 glow(w * 0.9f, 0.02f, l * 0.85f);
  Place(car, "Spoilers", {0, 0.45f + h, -(l * 0.5f - 0.35f)});
  Place(car, "Neo", {0, 0.3f, 0}, &glow);
  // One box stands for the whole body, from 0.1 below the hull to 0.2 above it. The upper 0.3 of
  // the cabin is outside it.
  if (auto* box = car->GetComponent<BoxCollider>()) {
    box->SetSize({w, h + 0.3f, l});
    box->SetCenter({0, hullY + 0.05f, 0});
  }
  // Only the two hulls take the model's materials; the cabins keep the blueprint's.
  Paint(car, "Body/Hull", paint);
  Paint(car, "DamagedBody/Hull", wreck);
  if (auto* attrs = car->GetComponent<CarAttributes>()) {
    attrs->CoinsPrice = c.price;
    attrs->HealthPoints = c.health;
    attrs->DummyHealthPoints = c.shownHealth;
    attrs->DummyMaxSpeed = c.shownSpeed;
    attrs->UnlockedByDefault = c.unlockedByDefault;
    attrs->CanCustomizeColor = c.paintable;
    attrs->BodyMaterial = paint;
    attrs->BodyDestroyedMaterial = wreck;
  }
  if (auto* cc = car->GetComponent<CarController>()) cc->maxspeed = c.maxSpeed;
  // Its own number, so no two models share a body-kit file.
  if (auto* parts = car->GetComponent<CarParts>()) parts->CarNumber = number;
  return car;
}
}  // namespace

std::vector<std::string> RegisterGarageCars() {
  const Json data = LoadContentData("cars.json");
  std::vector<std::string> names;
  auto it = data.find("cars");
  if (it == data.end() || !it->is_array()) {
    Debug::LogError("cars.json: no \"cars\" list; the garage has no cars");
    return names;
  }
  // Every entry registers a car, broken or not, so a car's number always follows from its place in
  // the list.
  for (size_t i = 0; i < it->size(); ++i) {
    const CarEntry c = ReadEntry((*it)[i], i);
    // Each model has its own paint, shared by every copy of it: the garage's colour shows on
    // the car the player then drives.
    Material paint("Materials/Cars/" + c.name);
    // The colour is set under both property names, so a shader that reads either one shows it.
    paint.SetColor("_Color", c.color);
    paint.SetColor("_BaseColor", c.color);
    paint.SetFloat("_Metallic", 0.5f);
    paint.SetFloat("_Glossiness", 0.8f);
    Material wreck("Materials/Cars/" + c.name + "Wreck");
    // Each channel drops to 40 percent, so the default red of 0.8 becomes 0.32; alpha is forced to
    // 1.
    const Color dark(c.color.r * 0.4f, c.color.g * 0.4f, c.color.b * 0.4f, 1);
    wreck.SetColor("_Color", dark);
    wreck.SetColor("_BaseColor", dark);
    wreck.SetFloat("_Glossiness", 0.1f);
    // Materials and prefab are keyed by the car's name, so names in the list must be unique.
    Resources::Register<Material>(paint.name(), std::make_shared<Material>(paint));
    Resources::Register<Material>(wreck.name(), std::make_shared<Material>(wreck));
    // Inserting a car anywhere but at the end renumbers those after it, and with that changes
    // which body-kit file they use.
    const int number = static_cast<int>(i) + 1;
    // Captured by value, because the callback outlives this pass of the loop.
    Prefabs::Register(c.name, [c, number, paint, wreck](Transform* parent) {
      return BuildCar(c, number, paint, wreck, parent);
    });
    names.push_back(c.name);
  }
  return names;
}

}  // namespace tv
