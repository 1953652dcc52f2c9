#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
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

  // Defined in GameObject.h (the object's lookups); include it to use them.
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

// Calls a registered operation by name; an unknown name is one logged error.
Value CallOperation(Object* target, const std::string& op, const Value& arg = Value{});

}  // namespace tv
