#include "content/scenes/AppLifetime.h"

#include <fmt/format.h>

#include "content/ContentData.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/SharedObject.h"
#include "game/profile/PlayerInventory.h"

namespace tv {
namespace {
using Json = nlohmann::ordered_json;

const Json* Member(const Json& obj, const char* name) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(name);
  return it == obj.end() ? nullptr : &*it;
}

void BadValue(const char* name) {
  Debug::LogError(fmt::format("profile.json: \"{}\" has the wrong type; using the default", name));
}

int ReadInt(const Json& obj, const char* name, int def) {
  const Json* v = Member(obj, name);
  if (!v) return def;
  if (!v->is_number_integer()) {
    BadValue(name);
    return def;
  }
  return v->get<int>();
}

bool ReadBool(const Json& obj, const char* name, bool def) {
  const Json* v = Member(obj, name);
  if (!v) return def;
  if (!v->is_boolean()) {
    BadValue(name);
    return def;
  }
  return v->get<bool>();
}

// [r, g, b, a] in 0..1.
Color ReadColor(const Json& obj, const char* name, Color def) {
  const Json* v = Member(obj, name);
  if (!v) return def;
  if (!v->is_array() || v->size() != 4) {
    BadValue(name);
    return def;
  }
  float c[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!(*v)[i].is_number()) {
      BadValue(name);
      return def;
    }
    c[i] = (*v)[i].get<float>();
  }
  return Color(c[0], c[1], c[2], c[3]);
}

GameObject* CreateRoot(Scene& scene, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  if (go->scene() != &scene) SceneManager::MoveGameObjectToScene(go, &scene);
  return go;
}
}  // namespace

void BuildAppLifetimeObjects(Scene& scene) {
  const Json data = LoadContentData("profile.json");
  World::ConstructionScope scope;  // fields are set before the objects wake

  // The first scene may be built again in the same run (a restart to the start screen). The live
  // objects already hold the run's state; a new profile copy would only wipe the store again when
  // its switch is set, so nothing is built twice.
  if (!PlayerInventory::Instance) {
    const Json empty = Json::object();
    const Json* inv = Member(data, "PlayerInventory");
    const Json& p = inv ? *inv : empty;
    auto* inventory = CreateRoot(scene, "PlayerInventory")->AddComponent<PlayerInventory>();
    inventory->InitialCoins = ReadInt(p, "InitialCoins", 0);
    inventory->CurrentHUDColor = ReadColor(p, "CurrentHUDColor", Color::white());
    inventory->DeleteAll = ReadBool(p, "DeleteAll", false);
  }
  if (!SharedObject::Instance) CreateRoot(scene, "SharedObject")->AddComponent<SharedObject>();
}

}  // namespace tv
