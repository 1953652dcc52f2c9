#include "engine/core/Prefab.h"

#include <fmt/format.h>

#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
std::map<std::string, PrefabBuilder>& Registry() {
  static std::map<std::string, PrefabBuilder> r;
  return r;
}

// The copy's objects and components paired with the original's, in tree order (so state is
// taken over in the same order every run), with a lookup for remapping references.
struct Pairs {
  struct HandleHash {
    size_t operator()(const ObjectHandle& h) const { return (size_t(h.slot) << 32) ^ h.gen; }
  };
  std::vector<std::pair<const Object*, Object*>> list;
  std::unordered_map<ObjectHandle, Object*, HandleHash> map;
  void Add(const Object* from, Object* to) {
    list.emplace_back(from, to);
    map[from->handle()] = to;
  }
};

void Pair(const GameObject* from, GameObject* to, Pairs& pairs) {
  pairs.Add(from, to);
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
        pairs.Add(fc[i].get(), tc[k].get());
        break;
      }
  }
  // Children pair by name first (the n-th "Icon" with the n-th "Icon"), so a child the original
  // lost does not shift its siblings' state onto the wrong objects; what is left (a renamed
  // child) pairs in sibling order.
  std::vector<const GameObject*> fch;
  for (auto& c : from->children())
    if (!c->IsDestroying()) fch.push_back(c.get());
  const auto& tch = to->children();
  std::vector<GameObject*> match(fch.size(), nullptr);
  std::vector<bool> taken(tch.size(), false);
  for (size_t i = 0; i < fch.size(); ++i) {
    size_t nth = 0;
    for (size_t k = 0; k < i; ++k)
      if (fch[k]->name() == fch[i]->name()) ++nth;
    for (size_t k = 0; k < tch.size(); ++k)
      if (!taken[k] && tch[k]->name() == fch[i]->name() && nth-- == 0) {
        match[i] = tch[k].get();
        taken[k] = true;
        break;
      }
  }
  size_t next = 0;
  for (size_t i = 0; i < fch.size(); ++i) {
    if (match[i]) continue;
    while (next < tch.size() && taken[next]) ++next;
    if (next == tch.size()) break;
    match[i] = tch[next].get();
    taken[next] = true;
  }
  for (size_t i = 0; i < fch.size(); ++i)
    if (match[i]) Pair(fch[i], match[i], pairs);
}

// References inside the copied tree point into the copy.
Value Remap(const Value& v, const Pairs& pairs) {
  if (KindOf(v) == ValueKind::Object) {
    if (Object* o = std::get<ObjectRef>(v).get()) {
      auto it = pairs.map.find(o->handle());
      if (it != pairs.map.end()) return Value(ObjectRef(it->second));
    }
    return v;
  }
  if (KindOf(v) == ValueKind::List) {
    ValueList l;
    for (const Value& item : std::get<ValueList>(v).items) l.items.push_back(Remap(item, pairs));
    return Value(std::move(l));
  }
  return v;
}

void CopyState(const Pairs& pairs) {
  for (auto& [source, target] : pairs.list) {
    if (auto* sg = dynamic_cast<const GameObject*>(source)) {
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
    if (dynamic_cast<const Transform*>(source)) continue;
    Object* from = const_cast<Object*>(source);
    for (const FieldInfo* f : source->GetType().AllFields()) {
      if (f->kind == ValueKind::Event) {
        PersistentCalls calls = *f->calls(from);
        for (PersistentCall& c : calls) {
          c.target = std::get<ObjectRef>(Remap(Value(c.target), pairs));
          c.argument = Remap(c.argument, pairs);
        }
        *f->calls(target) = std::move(calls);
        continue;
      }
      if (f->readOnly) continue;
      f->set(target, Remap(f->get(from), pairs));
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
std::vector<std::string> Prefabs::Names() {
  std::vector<std::string> out;
  for (auto& [n, b] : Registry()) out.push_back(n);
  return out;
}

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

namespace {
// Builds the original's blueprint and takes over its live state, its local pose included.
GameObject* CopyOf(const GameObject* original, Transform* parent) {
  if (!original) {
    Debug::LogError("Instantiate of a missing object");
    return nullptr;
  }
  if (original->prefabName().empty()) {
    Debug::LogError(
        fmt::format("Cannot copy '{}': it was not built from a blueprint", original->name()));
    return nullptr;
  }
  GameObject* go = Build(original->prefabName(), parent);
  if (!go) return nullptr;
  Pairs pairs;
  Pair(original, go, pairs);
  CopyState(pairs);
  go->SetName(original->name() + "(Clone)");
  return go;
}
}  // namespace

// Under a parent the copy keeps the original's local values (a list row under its list); without
// one it stands where the original stands.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
  World::ConstructionScope scope;
  GameObject* go = CopyOf(original, parent);
  if (go && !parent)
    go->transform()->SetPositionAndRotation(original->transform()->position(),
                                            original->transform()->rotation());
  return go;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  World::ConstructionScope scope;
  GameObject* go = CopyOf(original, parent);
  if (go) go->transform()->SetPositionAndRotation(position, rotation);
  return go;
}

}  // namespace tv
