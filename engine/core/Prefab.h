#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace tv {

class GameObject;
class Transform;

// A blueprint builds one object tree under `parent` (null: scene root) and returns its root.
using PrefabBuilder = std::function<GameObject*(Transform* parent)>;

struct Prefabs {
  static void Register(const std::string& name, PrefabBuilder build);
  static bool Has(const std::string& name);
  static void Clear();
  static std::vector<std::string> Names();  // sorted
};

// Builds a blueprint in place, keeping its own name (scene builders use it for templates that are
// copied later). Null and one logged error for an unknown name.
GameObject* BuildPrefab(const std::string& prefab, Transform* parent = nullptr);

// A copy named "<name>(Clone)". From a blueprint name, or from a live object: the copy is built
// from the blueprint the original came from, then takes over its active flags, transforms and
// registered field values, recursively. Null and one logged error when there is no blueprint.
GameObject* Instantiate(const std::string& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& prefab, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

}  // namespace tv
