/*
 * Writes live objects back as JSON that the scene reader understands. It works in two passes:
 * Paths first gives every object to be written a path, then Object_ walks the same tree and turns
 * references into those paths. The passes cannot be merged, because a reference may point to an
 * object written later. Placed blueprints come out as plain objects, since no prefab or modify key
 * is written.
 */
#include <fmt/format.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneValues.h"
#include "engine/ui/RectTransform.h"

namespace tv::scenefile {
namespace {
// Paths of every written object, from the root of what is written.
struct Paths {
  std::map<const GameObject*, std::string> of;
  bool all = false;  // every object, not only scene data
  // Both passes use this test for children. If they differed, an object could be written without a
  // path, or references could name one that is not in the output.
  bool Written(const GameObject* go) const {
    return !go->IsDestroying() && (all || go->fromFile());
  }

  void Add(const GameObject* go, const std::string& path) {
    of[go] = path;
    std::map<std::string, int> seen;
    for (auto& c : go->children()) {
      if (!Written(c.get())) continue;
      // Same-named siblings are numbered from the second on: two children called Crate become
      // Crate and Crate#2. Skipped objects are not counted, so the numbers match what a reload of
      // the output builds.
      const int n = ++seen[c->name()];
      const std::string step = n == 1 ? c->name() : fmt::format("{}#{}", c->name(), n);
      // The root of a dumped object has the path "/"; dropping it here gives "/Lid" and not
      // "//Lid".
      Add(c.get(), (path == "/" ? "" : path) + "/" + step);
    }
  }
  // A component is named by the path of its object. Null, or an object outside the written tree,
  // gives an empty string.
  std::string Of(Object* o) const {
    const GameObject* go = dynamic_cast<GameObject*>(o);
    if (!go) {
      if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject;
    }
    if (!go) return {};
    auto it = of.find(go);
    return it == of.end() ? std::string() : it->second;
  }
};

Json Vec(const Vector3& v) {
  return ValueToJson(Value(v), [](Object*) { return std::string(); });
}
Json Vec2(const Vector2& v) {
  return ValueToJson(Value(v), [](Object*) { return std::string(); });
}

Json Bindings(const PersistentCalls& calls, const Paths& paths) {
  Json list = Json::array();
  for (const PersistentCall& c : calls) {
    const std::string target = paths.Of(c.target.get());
    if (target.empty()) continue;  // its target is gone or outside what is written
    Json b{{"target", target}, {"op", c.operation}};
    // A call that is neither static nor dynamic is written with target and op alone, which the
    // reader takes as an operation without argument.
    if (c.mode == CallMode::Static)
      b["arg"] = ValueToJson(c.argument, [&](Object* o) { return paths.Of(o); });
    if (c.mode == CallMode::Dynamic) b["dynamic"] = true;
    list.push_back(std::move(b));
  }
  return list;
}

Json Component_(Component* c, const Paths& paths) {
  Json fields = Json::object();
  const ClassInfo& cls = c->GetType();
  // Base fields first, each class's in name order: a stable text for a stable scene.
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* k = &cls; k; k = k->base()) chain.insert(chain.begin(), k);
  for (const ClassInfo* k : chain)
    for (auto& [name, f] : k->ownFields()) {
      // The reader refuses read-only fields, so writing them would make every reload log errors.
      if (f.readOnly) continue;
      if (f.kind == ValueKind::Event) {
        fields[name] = Bindings(*f.calls(c), paths);
        continue;
      }
      fields[name] = ValueToJson(f.get(c), [&](Object* o) { return paths.Of(o); });
    }
  Json out{{"class", cls.name()}};
  if (!fields.empty()) out["fields"] = std::move(fields);
  return out;
}

Json Object_(const GameObject* go, const Paths& paths) {
  Json j{{"name", go->name()}};
  // Default values are left out; the reader does not touch a property whose key is absent.
  if (go->tag() != "Untagged") j["tag"] = go->tag();
  if (go->layer() != 0) j["layer"] = go->layer();
  if (!go->activeSelf()) j["active"] = false;
  const Transform* t = go->transform();
  j["transform"] = Json{
      {"position", Vec(t->localPosition())},
      {"rotation", ValueToJson(Value(t->localRotation()), [](Object*) { return std::string(); })},
      {"scale", Vec(t->localScale())}};
  Json comps = Json::array();
  for (auto& c : go->components()) {
    if (c.get() == t) continue;
    // The rect has its own key and is kept out of the component list, so it is not written twice.
    if (auto* rt = dynamic_cast<RectTransform*>(c.get())) {
      j["rect"] = Json{{"anchorMin", Vec2(rt->anchorMin())},
                       {"anchorMax", Vec2(rt->anchorMax())},
                       {"pivot", Vec2(rt->pivot())},
                       {"size", Vec2(rt->sizeDelta())},
                       {"position", Vec2(rt->anchoredPosition())}};
      continue;
    }
    comps.push_back(Component_(c.get(), paths));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  Json kids = Json::array();
  for (auto& c : go->children())
    if (paths.Written(c.get())) kids.push_back(Object_(c.get(), paths));
  if (!kids.empty()) j["children"] = std::move(kids);
  return j;
}
}  // namespace

Json DumpScene(const Scene& scene) {
  Paths paths;
  std::map<std::string, int> seen;
  std::vector<const GameObject*> roots;
  // All roots get their paths before the first is written, so an early root can refer to a later
  // one.
  for (auto& r : scene.roots()) {
    if (!r->fromFile() || r->IsDestroying()) continue;
    const int n = ++seen[r->name()];
    paths.Add(r.get(), "/" + (n == 1 ? r->name() : fmt::format("{}#{}", r->name(), n)));
    roots.push_back(r.get());
  }
  Json objects = Json::array();
  for (const GameObject* r : roots) objects.push_back(Object_(r, paths));
  return Json{{"scene", scene.name()}, {"objects", std::move(objects)}};
}

Json DumpObject(const GameObject& go) {
  Paths paths;
  paths.all = true;
  // With "/" as the root's path, references have the form a blueprint file uses, where "/" means
  // the blueprint's own root.
  paths.Add(&go, "/");
  return Object_(&go, paths);
}

}  // namespace tv::scenefile
