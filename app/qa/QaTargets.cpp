/*
 * Turns the target, field and operation names of a QA script into live objects and registered
 * members of the current world. FindTarget picks a starting object by path, tag or class, and for
 * a class follows the dotted rest; FindFieldPath and FindOperation start from an object already
 * found. Dotted walks go through StepFrom, which resolves one name against an object, its game
 * object and its sibling components. Failures come back in LookupProblem, and nothing is cached,
 * so a lookup sees the world as it is at the call.
 */
#include "app/qa/QaTargets.h"

#include <fmt/format.h>

#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"

namespace tv::qa {
namespace {

// Empty pieces are kept: "a..b" gives "a", "" and "b", and an empty string gives one empty piece.
// The result therefore has at least one element, so callers read parts[0] and segs.back()
// unchecked.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

const ClassInfo* ComponentClass(const std::string& name) {
  const ClassInfo* cls = ClassInfo::FindByName(name);
  if (cls && cls->IsA(TypeOf<Component>())) return cls;
  return nullptr;
}

// Components of `cls` in lookup order; `index` from 1, or 0 for "an active one first".
Component* FindComponent(const ClassInfo& cls, int index) {
  // Filled only when index is 0, as the fallback if the walk meets no active match. With an index
  // it stays null, so number 3 of two gives null and not a substitute.
  Component* firstInactive = nullptr;
  Component* found = nullptr;
  int seen = 0;
  World::Current().ForEachObject(true, [&](GameObject* go) {
    for (auto& c : go->components()) {
      if (c->IsDestroying() || !c->GetType().IsA(cls)) continue;
      if (index > 0) {
        // Components are counted, not objects: with two matches on the first object and one on the
        // second, #3 is the one on the second.
        if (++seen == index) {
          found = c.get();
          return false;
        }
      } else if (go->activeInHierarchy()) {
        found = c.get();
        return false;
      } else if (!firstInactive) {
        firstInactive = c.get();
      }
    }
    return true;
  });
  return found ? found : firstInactive;
}

// Takes the first live child of that name. A walk that fails further down does not come back for a
// later namesake, whereas roots of the same name are tried in turn.
GameObject* ChildNamed(const GameObject* parent, const std::string& name) {
  for (auto& ch : parent->children())
    if (!ch->IsDestroying() && ch->name() == name) return ch.get();
  return nullptr;
}

GameObject* FindPath(const std::string& path) {
  const auto parts = Split(path, '/');
  auto walk = [&](GameObject* root, size_t from) -> GameObject* {
    GameObject* go = root;
    for (size_t i = from; go && i < parts.size(); ++i) go = ChildNamed(go, parts[i]);
    return go;
  };
  World& w = World::Current();
  for (Scene* s : w.LoadedScenes())
    for (auto& r : s->roots())
      if (!r->IsDestroying() && r->name() == parts[0])
        if (GameObject* go = walk(r.get(), 1)) return go;
  // The path may also begin with the scene's name: "Garage/Canvas/PlayBtn".
  if (parts.size() > 1)
    for (Scene* s : w.LoadedScenes())
      if (s->name() == parts[0])
        for (auto& r : s->roots())
          if (!r->IsDestroying() && r->name() == parts[1])
            if (GameObject* go = walk(r.get(), 2)) return go;
  return nullptr;
}

GameObject* FindTagged(const std::string& tag) {
  GameObject* active = nullptr;
  GameObject* inactive = nullptr;
  World::Current().ForEachObject(true, [&](GameObject* go) {
    if (!go->CompareTag(tag)) return true;
    if (go->activeInHierarchy()) {
      active = go;
      return false;
    }
    if (!inactive) inactive = go;
    return true;
  });
  return active ? active : inactive;
}

// One step of a dotted path: a field of the object (or of its game object or components), or a
// component of the object by class name.
struct Step {
  FieldSpot field;
  Object* object = nullptr;  // a component step
};

// Fields win over component class names, and out.field.owner may be the game object or a sibling
// component instead of obj. A known component class that the object lacks is reported as missing;
// a name that fits nothing is an error.
bool StepFrom(Object* obj, const std::string& seg, Step& out, LookupProblem& p) {
  if (const FieldInfo* f = obj->GetType().FindField(seg)) {
    out.field = {obj, f};
    return true;
  }
  GameObject* go = OwnerObject(obj);
  if (go && go != obj) {
    if (const FieldInfo* f = go->GetType().FindField(seg)) {
      out.field = {go, f};
      return true;
    }
  }
  if (go) {
    for (auto& c : go->components()) {
      if (c.get() == obj) continue;
      if (const FieldInfo* f = c->GetType().FindField(seg)) {
        out.field = {c.get(), f};
        return true;
      }
    }
    if (const ClassInfo* cls = ComponentClass(seg)) {
      out.object = go->GetComponent(*cls);
      if (!out.object) p.missing = fmt::format("no {} on {}", seg, go->name());
      return out.object != nullptr;
    }
  }
  p.error = fmt::format("no field {} on {}", seg, Describe(obj));
  return false;
}

// Follows the object-valued steps; returns the object named by the path.
Object* FollowObjects(Object* obj, const std::vector<std::string>& segs, size_t from, size_t to,
                      LookupProblem& p) {
  // A null reference in mid-path ends the loop with p.missing already set. When from equals to,
  // the start object comes straight back, which is how FindTarget handles a bare class name.
  for (size_t i = from; obj && i < to; ++i) {
    Step s;
    if (!StepFrom(obj, segs[i], s, p)) return nullptr;
    if (s.object) {
      obj = s.object;
      continue;
    }
    if (s.field.field->kind != ValueKind::Object) {
      p.error = fmt::format("{} is a {}, not an object", segs[i], KindName(s.field.field->kind));
      return nullptr;
    }
    const Value v = s.field.field->get(s.field.owner);
    obj = std::get<ObjectRef>(v).get();
    if (!obj) p.missing = fmt::format("{} is null", segs[i]);
  }
  return obj;
}
}  // namespace

// Null for anything that is neither a game object nor a component, so callers check the result
// before using it.
GameObject* OwnerObject(Object* o) {
  if (!o) return nullptr;
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject;
  return nullptr;
}

std::string Describe(Object* o) {
  if (!o) return "null";
  GameObject* go = OwnerObject(o);
  if (go == o) return fmt::format("object {}", go->name());
  return go ? fmt::format("{} on {}", o->GetType().name(), go->name()) : o->GetType().name();
}

Object* FindTarget(const std::string& target, LookupProblem& p) {
  // The prefixes are tested before the split on dots, so a dot in a path or tag stays part of the
  // name.
  if (target.rfind("path:", 0) == 0) {
    const std::string path = target.substr(5);
    if (path.empty()) {
      p.error = "empty path";
      return nullptr;
    }
    GameObject* go = FindPath(path);
    if (!go) p.missing = fmt::format("no object at {}", target);
    return go;
  }
  if (target.rfind("tag:", 0) == 0) {
    GameObject* go = FindTagged(target.substr(4));
    if (!go) p.missing = fmt::format("no object tagged {}", target.substr(4));
    return go;
  }
  const auto segs = Split(target, '.');
  std::string className = segs[0];
  int index = 0;
  // Index 0 is kept for "an active one first", so a written number must be at least 1. "Car#2"
  // gives class "Car" and index 2; "Car#", "Car#0" and "Car#2x" are errors.
  if (const size_t hash = className.find('#'); hash != std::string::npos) {
    const std::string n = className.substr(hash + 1);
    char* end = nullptr;
    const long v = std::strtol(n.c_str(), &end, 10);
    if (n.empty() || *end != '\0' || v < 1 || v > 1'000'000) {
      p.error = fmt::format("'{}': the number after # counts from 1", segs[0]);
      return nullptr;
    }
    index = static_cast<int>(v);
    className.resize(hash);
  }
  const ClassInfo* cls = ComponentClass(className);
  if (!cls) {
    p.error = fmt::format("unknown class {}", className);
    return nullptr;
  }
  Object* obj = FindComponent(*cls, index);
  if (!obj) {
    p.missing =
        index ? fmt::format("no {} number {}", className, index) : fmt::format("no {}", className);
    return nullptr;
  }
  for (size_t i = 1; i < segs.size(); ++i)
    if (segs[i].empty()) {
      p.error = fmt::format("'{}': an empty field name", target);
      return nullptr;
    }
  return FollowObjects(obj, segs, 1, segs.size(), p);
}

FieldSpot FindFieldPath(Object* start, const std::string& dotted, LookupProblem& p) {
  const auto segs = Split(dotted, '.');
  for (const auto& s : segs)
    if (s.empty()) {
      p.error = fmt::format("'{}': an empty field name", dotted);
      return {};
    }
  // Vector members are registered per axis under dotted names ("anchoredPosition.x"), so the
  // longest field name that matches wins over following objects.
  for (size_t k = 0; k + 1 < segs.size(); ++k) {
    // A try that does not fit must leave no message in p, so it reports into a throwaway; the
    // plain walk below supplies the message the caller sees.
    LookupProblem quiet;
    Object* owner = FollowObjects(start, segs, 0, k, quiet);
    // A prefix that cannot be followed rules out the longer ones too.
    if (!owner) break;
    std::string name = segs[k];
    for (size_t i = k + 1; i < segs.size(); ++i) name += "." + segs[i];
    Step s;
    if (StepFrom(owner, name, s, quiet) && !s.object) return s.field;
  }
  Object* obj = FollowObjects(start, segs, 0, segs.size() - 1, p);
  if (!obj) return {};
  Step s;
  if (!StepFrom(obj, segs.back(), s, p)) return {};
  if (s.object) {
    p.error = fmt::format("{} is a component, not a field", segs.back());
    return {};
  }
  return s.field;
}

// The owner returned is the object the operation was found on, which may not be target, so it has
// to be invoked there. The target must not be null, as it is dereferenced at once.
OpSpot FindOperation(Object* target, const std::string& name, LookupProblem& p) {
  if (const OpInfo* op = target->GetType().FindOp(name)) return {target, op};
  GameObject* go = OwnerObject(target);
  if (go && go != target)
    if (const OpInfo* op = go->GetType().FindOp(name)) return {go, op};
  if (go)
    for (auto& c : go->components())
      if (c.get() != target)
        if (const OpInfo* op = c->GetType().FindOp(name)) return {c.get(), op};
  p.error = fmt::format("no operation {} on {}", name, Describe(target));
  return {};
}

}  // namespace tv::qa
