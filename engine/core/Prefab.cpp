#include "engine/core/Prefab.h"

#include <fmt/format.h>

#include <map>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
std::map<std::string, PrefabBuilder>& Registry() {
  static std::map<std::string, PrefabBuilder> r;
  return r;
}

struct HandleHash {
  size_t operator()(const ObjectHandle& h) const { return (size_t(h.slot) << 32) ^ h.gen; }
};
using Remap = std::unordered_map<ObjectHandle, Object*, HandleHash>;

// Pairs the copy's objects and components with the original's, by position in the tree.
void Pair(const GameObject* from, GameObject* to, Remap& map) {
  map[from->handle()] = to;
  const auto& fc = from->components();
  const auto& tc = to->components();
  for (size_t i = 0; i < fc.size(); ++i) {
    // The n-th component of a class pairs with the n-th of the same class.
    const ClassInfo& cls = fc[i]->GetType();
    size_t nth = 0;
    for (size_t k = 0; k < i; ++k)
      if (&fc[k]->GetType() == &cls) ++nth;
    for (size_t k = 0; k < tc.size(); ++k)
      if (&tc[k]->GetType() == &cls && nth-- == 0) {
        map[fc[i]->handle()] = tc[k].get();
        break;
      }
  }
  const auto& fch = from->children();
  const auto& tch = to->children();
  for (size_t i = 0; i < fch.size() && i < tch.size(); ++i) Pair(fch[i].get(), tch[i].get(), map);
}

void CopyState(const Remap& map) {
  for (auto& [h, target] : map) {
    Object* source = Object::Resolve(h);
    if (!source) continue;
    if (auto* sg = dynamic_cast<GameObject*>(source)) {
      auto* tg = static_cast<GameObject*>(target);
      tg->SetName(sg->name());
      tg->SetTag(sg->tag());
      tg->SetLayer(sg->layer());
      tg->SetActive(sg->activeSelf());
      tg->transform()->SetLocalPosition(sg->transform()->localPosition());
      tg->transform()->SetLocalRotation(sg->transform()->localRotation());
      tg->transform()->SetLocalScale(sg->transform()->localScale());
      continue;
    }
    if (dynamic_cast<Transform*>(source)) continue;
    for (const FieldInfo* f : source->GetType().AllFields()) {
      Value v = f->get(source);
      if (KindOf(v) == ValueKind::Object) {
        // References inside the copied tree point into the copy.
        if (Object* o = std::get<ObjectRef>(v).get()) {
          auto it = map.find(o->handle());
          if (it != map.end()) v = ObjectRef(it->second);
        }
      }
      f->set(target, v);
    }
  }
}

GameObject* Build(const std::string& name, Transform* parent) {
  auto it = Registry().find(name);
  if (it == Registry().end()) {
    Debug::LogError(fmt::format("No blueprint named '{}'", name));
    return nullptr;
  }
  GameObject* go = it->second(parent);
  if (go) go->SetPrefabName(name);
  return go;
}
}  // namespace

void Prefabs::Register(const std::string& name, PrefabBuilder build) {
  Registry()[name] = std::move(build);
}
bool Prefabs::Has(const std::string& name) { return Registry().count(name) != 0; }
void Prefabs::Clear() { Registry().clear(); }

GameObject* BuildPrefab(const std::string& prefab, Transform* parent) {
  World::ConstructionScope scope;
  return Build(prefab, parent);
}

GameObject* Instantiate(const std::string& prefab, Transform* parent) {
  World::ConstructionScope scope;
  GameObject* go = Build(prefab, parent);
  if (go) go->SetName(prefab + "(Clone)");
  return go;
}

GameObject* Instantiate(const std::string& prefab, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  World::ConstructionScope scope;
  GameObject* go = Build(prefab, parent);
  if (!go) return nullptr;
  go->SetName(prefab + "(Clone)");
  go->transform()->SetPositionAndRotation(position, rotation);
  return go;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original) {
    Debug::LogError("Instantiate of a missing object");
    return nullptr;
  }
  return Instantiate(original, original->transform()->position(), original->transform()->rotation(),
                     parent);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  if (!original) {
    Debug::LogError("Instantiate of a missing object");
    return nullptr;
  }
  if (original->prefabName().empty()) {
    Debug::LogError(
        fmt::format("Cannot copy '{}': it was not built from a blueprint", original->name()));
    return nullptr;
  }
  World::ConstructionScope scope;
  GameObject* go = Build(original->prefabName(), parent);
  if (!go) return nullptr;
  Remap map;
  Pair(original, go, map);
  CopyState(map);
  go->SetName(original->name() + "(Clone)");
  go->transform()->SetPositionAndRotation(position, rotation);
  return go;
}

}  // namespace tv
