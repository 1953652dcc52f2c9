#pragma once
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeInfo.h"
#include "engine/time/Coroutine.h"

namespace tv {

class GameObject;
class Transform;
class Collider;
struct Collision;
class World;
class Component;

namespace detail {
// What Component's lookups need of its object, so they work without GameObject.h.
const std::vector<std::unique_ptr<Component>>& ComponentsOf(const GameObject* go);
using ComponentMatch = bool (*)(Component*);
// The first live component that matches, depth first below `go` / from `go` up its parents.
Component* FindInChildren(const GameObject* go, bool includeInactive, ComponentMatch match);
Component* FindInParent(const GameObject* go, ComponentMatch match);
}  // namespace detail

class Component : public Object {
 public:
  using BaseClass = void;
  static constexpr const char* kTypeName = "Component";
  const ClassInfo& GetType() const override { return TypeOf<Component>(); }
  static void Reflect(Reflector<Component>&) {}

  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;

  std::string GetName() const override;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  // The object's lookups, usable with this header alone.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Active in the hierarchy and (for a Behaviour) enabled.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }
  // Destroy was asked for this component or its object: lookups pass it by.
  bool IsDestroying() const;
  bool started() const { return started_; }

  // Lifecycle, called by the world (see World.h for the frame order).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The world calls these only on classes that override them (see TypeOf).
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnPostRender() {}

  // Whether the enabled switch allows running (Behaviours override).
  virtual bool enabledSelf() const { return true; }

 private:
  friend class World;
  friend class GameObject;
  friend Component* detail::FindInParent(const GameObject*, detail::ComponentMatch);
  // Started and active-and-enabled sit side by side so the dispatch loop tests both in one load.
  bool runnable() const {
    uint16_t both;
    std::memcpy(&both, &started_, sizeof both);
    return both == 0x0101;
  }
  bool started_ = false;
  bool activeAndEnabled_ = false;
  bool awoken_ = false;
  bool destroyRequested_ = false;
  bool queuedForStart_ = false;
  bool wakePending_ = false;
  bool dead_ = false;
  unsigned long long seq_ = 0;
};

class Behaviour : public Component {
  TV_CLASS(Behaviour, Component)
 public:
  static void Reflect(Reflector<Behaviour>& r);
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool enabledSelf() const override { return enabled_; }

 private:
  bool enabled_ = true;
};

// The base of the game's components: delayed calls by name and timed routines.
class MonoBehaviour : public Behaviour {
  TV_CLASS(MonoBehaviour, Behaviour)
 public:
  static void Reflect(Reflector<MonoBehaviour>&) {}

  void Invoke(const std::string& method, float seconds);
  void InvokeRepeating(const std::string& method, float first, float period);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& method) const;

  Coroutine StartCoroutine(Routine r);
  Coroutine StartCoroutine(const std::string& method);
  void StopCoroutine(Coroutine c);
  void StopAllCoroutines();
};

namespace detail {
// A component class that declares its own registry entry: its lookups go by class identity.
template <class T>
concept OwnClassInfo = std::is_base_of_v<Component, T> && requires {
  T::kTypeName;
} && std::is_same_v<decltype(&T::GetType), const ClassInfo& (T::*)() const>;
}  // namespace detail

// The component as a T, or null: by the registry's class chain where T has its own entry (no
// dynamic cast), else by dynamic cast (interfaces, unregistered helpers). Debug builds check
// the two agree.
template <class T>
T* As(Component* c) {
  if constexpr (detail::OwnClassInfo<T>) {
    T* t = c->GetType().IsA(TypeOf<T>()) ? static_cast<T*>(c) : nullptr;
    assert(t == dynamic_cast<T*>(c) && "a class registered under the wrong base");
    return t;
  } else {
    return dynamic_cast<T*>(c);
  }
}

namespace detail {
template <class T>
bool Matches(Component* c) {
  return As<T>(c) != nullptr;
}
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
  for (auto& c : detail::ComponentsOf(gameObject))
    if (T* t = As<T>(c.get()); t && !c->destroyRequested_) return t;
  return nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  Component* c = detail::FindInChildren(gameObject, includeInactive, &detail::Matches<T>);
  return c ? As<T>(c) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  Component* c = detail::FindInParent(gameObject, &detail::Matches<T>);
  return c ? As<T>(c) : nullptr;
}

// Calls a registered operation by name; an unknown name is one logged error.
Value CallOperation(Object* target, const std::string& op, const Value& arg = Value{});

}  // namespace tv
