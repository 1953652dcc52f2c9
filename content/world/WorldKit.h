#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/MathTypes.h"

namespace tv {

class GameObject;
class Transform;

// Pieces the layout builders make: a named box that is seen, and solid unless asked not to be.
struct WorldBox {
  WorldBox() = default;
  WorldBox(std::string n, Vector3 c, Vector3 s, Vector3 e = {0, 0, 0},
           std::string mat = "Materials/Concrete", std::string m = "Cube", bool isSolid = true)
      : name(std::move(n)),
        center(c),
        size(s),
        euler(e),
        material(std::move(mat)),
        mesh(std::move(m)),
        solid(isSolid) {}

  std::string name;
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  Vector3 euler{0, 0, 0};  // degrees
  std::string material = "Materials/Concrete";
  std::string mesh = "Cube";
  bool solid = true;
  int layer = 0;
  std::string tag;
};

namespace worldkit {

using Json = nlohmann::ordered_json;

// A solid piece carries its collider on the object and its look on a scaled child, so the
// collider keeps the true size; a piece that is only seen is one scaled object.
GameObject* AddBox(Transform* parent, const WorldBox& b);

// A ramp rising along its heading from `foot` (ground level) by `rise` over `length`.
GameObject* AddRamp(Transform* parent, const std::string& name, Vector3 foot, float yawDeg,
                    float length, float rise, float width, const std::string& material);

// The layout's "ground" (a wide solid slab, its top at y 0, centre and size as [x, z]); true when
// the layout has one.
bool AddGround(Transform* parent, const Json& layout, Vector3 defaultSize,
               const std::string& material);

// The free pieces of a layout: {"boxes": [...], "ramps": [...]}. Unknown or malformed entries
// are skipped with one log line each.
void BuildPieces(Transform* parent, const Json& layout, const std::string& file);

Vector3 ReadVec3(const Json& j, Vector3 fallback);
// [x, z] on the ground, at height y.
Vector3 ReadGround(const Json& j, float y, Vector3 fallback);
float ReadFloat(const Json& j, const char* key, float fallback);
// A member of the kind asked for, else the fallback (a layout with a number where a name belongs
// still builds).
template <class T>
T Get(const Json& j, const char* key, T fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if constexpr (std::is_same_v<T, Json>)
    return *it;
  else if constexpr (std::is_same_v<T, bool>)
    return it->is_boolean() ? it->get<bool>() : fallback;
  else if constexpr (std::is_same_v<T, std::string>)
    return it->is_string() ? it->get<std::string>() : fallback;
  else if constexpr (std::is_integral_v<T>)
    return it->is_number_integer() ? it->get<T>() : fallback;
  else
    return it->is_number() ? it->get<T>() : fallback;
}
// The objects of the list `key` of `j`; anything else in the list (or a key that is not a list)
// gives one log line and is left out.
std::vector<Json> Objects(const Json& j, const char* key, const std::string& file);

// A stable pseudo-random 0..1 from an index, so layouts look varied yet build the same each load.
float Scatter(int i, int salt);

}  // namespace worldkit
}  // namespace tv
