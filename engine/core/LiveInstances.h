#pragma once
#include <algorithm>
#include <typeindex>
#include <vector>

#include "engine/core/World.h"

namespace tv {

// The live instances of a component class in the current world: enabled on an active object, in
// the order they were enabled. The class joins in OnEnable and leaves in OnDisable; the list is
// the world's, so nothing carries over into the next world and no reset is needed.
template <class T>
struct LiveInstances {
  static void Add(T* t) {
    World* w = World::TryCurrent();
    if (!w) return;
    auto& l = w->LiveList(typeid(T));
    Prune(l, t);
    l.emplace_back(t);
  }
  static void Remove(T* t) {
    if (World* w = World::TryCurrent()) Prune(w->LiveList(typeid(T)), t);
  }
  // A copy, so callers may enable or disable instances while walking it.
  static std::vector<T*> All() {
    std::vector<T*> out;
    Collect(out);
    return out;
  }
  // The same copy into a buffer the caller keeps, so a walk every frame allocates nothing.
  static void Collect(std::vector<T*>& out) {
    out.clear();
    World* w = World::TryCurrent();
    if (!w) return;
    for (auto& r : w->LiveList(typeid(T)))
      if (Component* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(static_cast<T*>(c));
  }
  // The first live instance that `pred` accepts (no copy: pred must not enable or disable any).
  template <class Pred>
  static T* FindIf(Pred&& pred) {
    World* w = World::TryCurrent();
    if (!w) return nullptr;
    for (auto& r : w->LiveList(typeid(T)))
      if (Component* c = r.get(); c && c->isActiveAndEnabled())
        if (pred(static_cast<T*>(c))) return static_cast<T*>(c);
    return nullptr;
  }
  static int Count() {
    int n = 0;
    FindIf([&n](T*) { return ++n, false; });
    return n;
  }
  static T* First() {
    return FindIf([](T*) { return true; });
  }

 private:
  static void Prune(std::vector<Ref<Component>>& l, T* t) {
    std::erase_if(l, [t](const Ref<Component>& r) { return !r || r.get() == t; });
  }
};

}  // namespace tv
