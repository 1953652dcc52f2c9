#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Value.h"

namespace tv {

class Object;
class GameObject;
class Component;
class Collider;
struct Collision;
class Routine;

struct FieldInfo {
  std::string name;
  ValueKind kind = ValueKind::None;
  ValueKind elem = ValueKind::None;     // for lists: the kind of every item
  const ClassInfo* refClass = nullptr;  // for object fields (and lists of them): the Ref's class
  std::string assetType;                // for asset fields (and lists of them): "Material", ...
  bool readOnly = false;                // a property without a setter: shown, never set by data
  std::function<Value(Object*)> get;
  std::function<bool(Object*, const Value&)> set;  // false: wrong kind or read-only
  // Converts a value once into the form `set` takes fastest (an asset loaded, with its handle),
  // so a blueprint built many times converts it only when it is compiled.
  std::function<bool(const Value&, Value&)> prepare;
  // Event fields: the bindings themselves, and the kind of value the event is raised with.
  std::function<PersistentCalls*(Object*)> calls;
  ValueKind eventArg = ValueKind::None;
};

struct OpInfo {
  std::string name;
  ValueKind arg = ValueKind::None;
  const ClassInfo* argClass = nullptr;
  std::function<Value(Object*, const Value&)> call;
  // Set for operations that make a timed routine; StartCoroutine by name uses it.
  std::function<Routine(Object*)> makeRoutine;
};

// Per-class record of names: execution order, operations and inspectable fields.
class ClassInfo {
 public:
  ClassInfo(std::string name, const ClassInfo* base);
  const std::string& name() const { return name_; }
  const ClassInfo* base() const { return base_; }
  bool IsA(const ClassInfo& other) const;

  int executionOrder() const { return executionOrder_; }
  void SetExecutionOrder(int o) { executionOrder_ = o; }

  const FieldInfo* FindField(const std::string& name) const;  // own, then bases
  const OpInfo* FindOp(const std::string& name) const;
  const std::map<std::string, FieldInfo>& ownFields() const { return fields_; }
  const std::map<std::string, OpInfo>& ownOps() const { return ops_; }
  std::vector<const FieldInfo*> AllFields() const;

  void AddField(FieldInfo f);
  void AddOp(OpInfo o);
  FieldInfo* MutableField(const std::string& name);  // own fields, while registering

  static const ClassInfo* FindByName(const std::string& name);
  static std::vector<const ClassInfo*> All();  // sorted by name
  // A name registered twice on one class: the second is refused and recorded here; start-up
  // reports them and refuses to run.
  static const std::vector<std::string>& RegistrationErrors();

  // Components that can be added by class name (scene files): null for abstract classes.
  Component* (*create)() = nullptr;
  bool isComponent = false;

  // Which per-frame hooks the class overrides; the world dispatches only to those.
  bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;
  // Which trigger and collision callbacks it overrides; physics delivers only to those.
  bool hasTriggerEnter = false, hasTriggerStay = false, hasTriggerExit = false;
  bool hasCollisionEnter = false, hasCollisionStay = false, hasCollisionExit = false;

 private:
  std::string name_;
  const ClassInfo* base_;
  int executionOrder_ = 0;
  std::map<std::string, FieldInfo> fields_;
  std::map<std::string, OpInfo> ops_;
};

namespace detail {
void RegisterClassName(ClassInfo* info);
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
}  // namespace detail

template <class T>
class Reflector;

namespace detail {
template <class T>
ClassInfo*& TypeSlot() {
  static ClassInfo* slot = nullptr;
  return slot;
}
}  // namespace detail

// One ClassInfo per class, built on first use from T::Reflect (defined in Reflector.h).
template <class T>
const ClassInfo& TypeOf();

// Declares a component class to the registry: its name, its base, and GetType().
// The registrar makes the class known by name at start-up, so a script can tell a misspelt class
// from one that has no object yet.
#define TV_CLASS(Name, Base)                                                       \
  template <class>                                                                 \
  friend const ::tv::ClassInfo& ::tv::TypeOf();                                    \
                                                                                   \
 public:                                                                           \
  using BaseClass = Base;                                                          \
  static constexpr const char* kTypeName = #Name;                                  \
  const ::tv::ClassInfo& GetType() const override { return ::tv::TypeOf<Name>(); } \
  static inline const bool kTypeRegistered_ = (::tv::TypeOf<Name>(), true);        \
                                                                                   \
 private:

// Registers a member or an operation under its own name, so the name is written once.
#define TV_FIELD(r, member) (r).Field(#member, &std::remove_reference_t<decltype(r)>::Class::member)
#define TV_OP(r, fn) (r).Op(#fn, &std::remove_reference_t<decltype(r)>::Class::fn)

}  // namespace tv
