/*
 * Turns the typed members of a class into records that other code can use by name, with values
 * carried as Value. TypeOf creates the ClassInfo for a class once, notes which callbacks it
 * handles, and passes a Reflector to T::Reflect, which fills in fields, properties and operations.
 * The helpers in detail work out kind, element kind and target class from the C++ type at compile
 * time. Writes go through ConvertArg or ConvertList and then FromValue; reads come back through
 * ToValue. The stored functions cast Object* to T* without a check, so they must be given an
 * object of the registered class.
 */
#pragma once
#include <concepts>
#include <string>
#include <type_traits>

#include "engine/core/AssetTraits.h"
#include "engine/core/TypeInfo.h"
#include "engine/time/Coroutine.h"

namespace tv {

namespace detail {
// An object argument given as a scene object or any component of it, narrowed to `want`.
Object* ResolveObjectArg(Object* o, const ClassInfo& want);

// Strips const and references, so a setter taking const std::string& maps to the same kind as a
// plain std::string.
template <class A>
using Bare = std::remove_cvref_t<A>;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Item = T;
};
template <class T>
concept IsAsset = requires {
  AssetTraits<T>::kType;
};
template <class T>
concept IsEvent = requires(T& e) {
  // The check is structural: a type with this member counts as an event, whatever its base class.
  e.persistentCallsRef();
};

// Kinds an event can be raised with and pass on to a binding.
template <class T>
constexpr bool EventArgKind() {
  // Narrower than KindFor, which also accepts vectors, assets and lists. Field asks here before it
  // calls KindFor on an event's argument, because an unsupported type there would stop
  // compilation.
  return std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
         std::is_same_v<T, std::string> || std::is_same_v<T, Color> || std::is_enum_v<T> ||
         IsRef<T>::value || std::is_pointer_v<T>;
}

template <class A>
constexpr ValueKind KindFor() {
  using B = Bare<A>;
  // Assets are tested first here and in the helpers below, so a type with AssetTraits is treated
  // as one asset even if it would also match a later branch. Enums travel as Int and both pointers
  // and Refs as Object. The final static_assert depends on B, so it fires only for a type that
  // reaches it.
  if constexpr (IsAsset<B>)
    return ValueKind::Asset;
  else if constexpr (std::is_same_v<B, Vector2>)
    return ValueKind::Vector2;
  else if constexpr (std::is_same_v<B, Vector3>)
    return ValueKind::Vector3;
  else if constexpr (std::is_same_v<B, Quaternion>)
    return ValueKind::Quaternion;
  else if constexpr (std::is_same_v<B, PrefabRef>)
    return ValueKind::Prefab;
  else if constexpr (std::is_same_v<B, AssetRef>)
    return ValueKind::Asset;
  else if constexpr (IsVector<B>::value)
    return ValueKind::List;
  else if constexpr (std::is_same_v<B, int>)
    return ValueKind::Int;
  else if constexpr (std::is_same_v<B, float>)
    return ValueKind::Float;
  else if constexpr (std::is_same_v<B, bool>)
    return ValueKind::Bool;
  else if constexpr (std::is_same_v<B, std::string>)
    return ValueKind::String;
  else if constexpr (std::is_same_v<B, Color>)
    return ValueKind::Color;
  else if constexpr (IsRef<B>::value)
    return ValueKind::Object;
  else if constexpr (std::is_pointer_v<B>)
    return ValueKind::Object;
  else if constexpr (std::is_enum_v<B>)
    return ValueKind::Int;
  else
    static_assert(sizeof(B) == 0, "unsupported registry type");
}

template <class A>
const ClassInfo* ClassFor() {
  using B = Bare<A>;
  // Looks through a list to its items, so std::vector<Ref<T>> gives the class of T. Taking the
  // class may build that record on the spot, which is why TypeOf has to cope with being
  // re-entered. Kinds that are not object references give null.
  if constexpr (IsAsset<B>)
    return nullptr;
  else if constexpr (IsVector<B>::value)
    return ClassFor<typename IsVector<B>::Item>();
  else if constexpr (IsRef<B>::value)
    return &TypeOf<typename IsRef<B>::Target>();
  else if constexpr (std::is_pointer_v<B>)
    return &TypeOf<std::remove_cv_t<std::remove_pointer_t<B>>>();
  else
    return nullptr;
}

template <class A>
std::string AssetTypeFor() {
  using B = Bare<A>;
  // Follows lists the same way as ClassFor: a vector of assets reports the asset type of its
  // items.
  if constexpr (IsAsset<B>)
    return AssetTraits<B>::kType;
  else if constexpr (IsVector<B>::value)
    return AssetTypeFor<typename IsVector<B>::Item>();
  else
    return {};
}

template <class A>
constexpr ValueKind ElemFor() {
  using B = Bare<A>;
  // Only one level is described. For std::vector<int> the field's kind is List and this gives Int;
  // for a plain int it gives None.
  if constexpr (!IsAsset<B> && IsVector<B>::value)
    return KindFor<typename IsVector<B>::Item>();
  else
    return ValueKind::None;
}

// Value (already converted to KindFor<A>) -> A
template <class A>
Bare<A> FromValue(const Value& v) {
  using B = Bare<A>;
  // The alternative held by v must already match, since std::get throws on a mismatch; callers
  // therefore convert first and stop if that fails.
  if constexpr (IsAsset<B>) {
    // A loaded asset can travel inside the Value. The handle is untyped, so its type tag must
    // match before the cast; without a match the asset is loaded from its path.
    const AssetRef& a = std::get<AssetRef>(v);
    if (a.handle && a.handleType == AssetTraits<B>::kType)
      return *static_cast<const B*>(a.handle.get());
    return AssetTraits<B>::Load(a.path);
  } else if constexpr (IsVector<B>::value) {
    B out;
    for (const Value& item : std::get<ValueList>(v).items)
      out.push_back(FromValue<typename IsVector<B>::Item>(item));
    return out;
  } else if constexpr (std::is_enum_v<B>)
    return static_cast<B>(std::get<int>(v));
  else if constexpr (IsRef<B>::value) {
    using T = typename IsRef<B>::Target;
    // A reference whose target has died resolves to null here, so the member or argument becomes
    // null instead of keeping a dead handle.
    Object* o = std::get<ObjectRef>(v).get();
    return B(o ? static_cast<T*>(ResolveObjectArg(o, TypeOf<T>())) : nullptr);
  } else if constexpr (std::is_pointer_v<B>) {
    using T = std::remove_cv_t<std::remove_pointer_t<B>>;
    Object* o = std::get<ObjectRef>(v).get();
    return o ? static_cast<T*>(ResolveObjectArg(o, TypeOf<T>())) : nullptr;
  } else
    return std::get<B>(v);
}

template <class A>
Value ToValue(A&& a) {
  using B = Bare<A>;
  // The asset is copied into shared ownership and tagged with its type, so the Value does not
  // depend on the member it was read from, and FromValue can copy it back without calling Load.
  if constexpr (IsAsset<B>)
    return Value(
        AssetRef{AssetTraits<B>::PathOf(a), std::make_shared<const B>(a), AssetTraits<B>::kType});
  else if constexpr (IsVector<B>::value) {
    ValueList l;
    l.items.reserve(a.size());
    for (const auto& item : a) l.items.push_back(ToValue(item));
    return Value(std::move(l));
  } else if constexpr (std::is_enum_v<B>)
    return Value(static_cast<int>(a));
  else if constexpr (IsRef<B>::value)
    return Value(ObjectRef(a.get()));
  else if constexpr (std::is_pointer_v<B>)
    return Value(ObjectRef(static_cast<Object*>(a)));
  else
    return Value(B(a));
}

// Both return false when the input does not fit, and callers then leave `out` unused. ConvertList
// takes the kind of the items, not of the list itself.
bool ConvertArg(const Value& in, ValueKind want, const ClassInfo* cls, Value& out);
bool ConvertList(const Value& in, ValueKind elem, const ClassInfo* cls, Value& out);
}  // namespace detail

// Passed to T::Reflect, where calls chain because each returns *this. The functions it stores
// capture member pointers and kinds by value, never the Reflector, so they stay valid after this
// short-lived object is gone.
template <class T>
class Reflector {
 public:
  using Class = T;
  explicit Reflector(ClassInfo& ci) : ci_(ci) {}

  Reflector& ExecutionOrder(int order) {
    ci_.SetExecutionOrder(order);
    return *this;
  }

  // A data member: int, float, bool, std::string, Color, an enum, a Ref, a vector or
  // quaternion, an asset, a blueprint, a list of any of these, or an event's bindings.
  // A member of a base class may be registered under a name of this class's own.
  template <class M, class B>
  requires std::is_base_of_v<B, T> Reflector& Field(const std::string& name, M B::*member) {
    FieldInfo f;
    f.name = name;
    if constexpr (detail::IsEvent<M>) {
      f.kind = ValueKind::Event;
      // An event without an Arg type, or with one that bindings cannot receive, keeps the default
      // eventArg.
      if constexpr (requires { typename M::Arg; }) {
        if constexpr (detail::EventArgKind<typename M::Arg>())
          f.eventArg = detail::KindFor<typename M::Arg>();
      }
      // Gives access to the bindings inside the live object, so callers edit them in place.
      // Copying a prefab relies on this, as get and set do nothing for events.
      f.calls = [member](Object* o) -> PersistentCalls* {
        return &(static_cast<T*>(o)->*member).persistentCallsRef();
      };
      f.get = [](Object*) { return Value{}; };
      f.set = [](Object*, const Value&) { return false; };
      ci_.AddField(std::move(f));
      return *this;
    } else {
      f.kind = detail::KindFor<M>();
      f.elem = detail::ElemFor<M>();
      f.refClass = detail::ClassFor<M>();
      f.assetType = detail::AssetTypeFor<M>();
      f.get = [member](Object* o) { return detail::ToValue(static_cast<T*>(o)->*member); };
      // Conversion goes into a local first, so a rejected value leaves the member untouched. For
      // an enum member, an input that converts to the int 2 is stored as the enumerator with value
      // 2.
      f.set = [member, kind = f.kind, elem = f.elem, cls = f.refClass](Object* o, const Value& v) {
        Value c;
        if (kind == ValueKind::List ? !detail::ConvertList(v, elem, cls, c)
                                    : !detail::ConvertArg(v, kind, cls, c))
          return false;
        static_cast<T*>(o)->*member = detail::FromValue<M>(c);
        return true;
      };
      // Does the conversion of set without needing an object. The trip through M and back means an
      // asset given by path comes out with its loaded handle, so the result can be applied without
      // loading again.
      f.prepare = [kind = f.kind, elem = f.elem, cls = f.refClass](const Value& v, Value& out) {
        Value c;
        if (kind == ValueKind::List ? !detail::ConvertList(v, elem, cls, c)
                                    : !detail::ConvertArg(v, kind, cls, c))
          return false;
        out = detail::ToValue(detail::FromValue<M>(c));
        return true;
      };
      ci_.AddField(std::move(f));
      return *this;
    }
  }

  // A text member that names an asset of the given kind ("Mesh", "Sprite"): scene files check
  // the name when they load.
  Reflector& Asset(const std::string& name, std::string T::*member, const std::string& assetType) {
    // Registers the member as plain text, then rewrites the stored record as an asset. The text
    // version of prepare has to go, since it would turn the value back into a String.
    Field(name, member);
    FieldInfo* f = ci_.MutableField(name);
    if (f) {
      f->kind = ValueKind::Asset;
      f->assetType = assetType;
      f->prepare = nullptr;
      f->get = [member](Object* o) { return Value(AssetRef{static_cast<T*>(o)->*member}); };
      f->set = [member](Object* o, const Value& v) {
        Value c;
        if (!ConvertValue(v, ValueKind::Asset, c)) return false;
        // Only the path is kept, because the member is a string; a loaded handle in the value is
        // dropped.
        static_cast<T*>(o)->*member = std::get<AssetRef>(c).path;
        return true;
      };
    }
    return *this;
  }

  // A property through a getter and an optional setter.
  template <class G, class S = std::nullptr_t>
  Reflector& Property(const std::string& name, G getter, S setter = nullptr) {
    using R = std::invoke_result_t<G, T*>;
    // The getter's return type decides the kind, and the setter receives its value converted to
    // that same type. std::invoke lets either be a member function pointer or a callable taking
    // T*.
    FieldInfo f;
    f.name = name;
    f.kind = detail::KindFor<R>();
    f.refClass = detail::ClassFor<R>();
    f.get = [getter](Object* o) {
      return detail::ToValue(std::invoke(getter, static_cast<T*>(o)));
    };
    f.elem = detail::ElemFor<R>();
    f.assetType = detail::AssetTypeFor<R>();
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      f.set = [setter, kind = f.kind, elem = f.elem, cls = f.refClass](Object* o, const Value& v) {
        Value c;
        if (kind == ValueKind::List ? !detail::ConvertList(v, elem, cls, c)
                                    : !detail::ConvertArg(v, kind, cls, c))
          return false;
        std::invoke(setter, static_cast<T*>(o), detail::FromValue<R>(c));
        return true;
      };
    } else {
      // Prefab copying checks this flag and skips the field.
      f.readOnly = true;
      f.set = [](Object*, const Value&) { return false; };
    }
    ci_.AddField(std::move(f));
    return *this;
  }

  // An operation with no argument or one simple argument.
  template <class R, class... A>
  Reflector& Op(const std::string& name, R (T::*fn)(A...)) {
    // Wraps the member function so that const and non-const operations share AddOp.
    return AddOp<R, A...>(name, [fn](T* self, auto&&... a) -> R { return (self->*fn)(a...); });
  }
  template <class R, class... A>
  Reflector& Op(const std::string& name, R (T::*fn)(A...) const) {
    return AddOp<R, A...>(name, [fn](T* self, auto&&... a) -> R { return (self->*fn)(a...); });
  }

 private:
  template <class R, class... A, class F>
  Reflector& AddOp(const std::string& name, F f) {
    static_assert(sizeof...(A) <= 1, "registered operations take at most one argument");
    OpInfo op;
    op.name = name;
    if constexpr (sizeof...(A) == 1) {
      using A0 = std::tuple_element_t<0, std::tuple<A...>>;
      op.arg = detail::KindFor<A0>();
      op.argClass = detail::ClassFor<A0>();
      op.call = [f, kind = op.arg, cls = op.argClass](Object* o, const Value& v) -> Value {
        Value c;
        // An argument that cannot be converted means the operation is not run, and the caller gets
        // an empty Value.
        if (!detail::ConvertArg(v, kind, cls, c)) return Value{};
        if constexpr (std::is_void_v<R>) {
          f(static_cast<T*>(o), detail::FromValue<A0>(c));
          return Value{};
        } else if constexpr (std::is_same_v<R, Routine>) {
          f(static_cast<T*>(o), detail::FromValue<A0>(c));  // makes the routine, does not run it
          return Value{};
        } else {
          return detail::ToValue(f(static_cast<T*>(o), detail::FromValue<A0>(c)));
        }
      };
    } else {
      op.call = [f](Object* o, const Value&) -> Value {
        if constexpr (std::is_void_v<R>) {
          f(static_cast<T*>(o));
          return Value{};
        } else if constexpr (std::is_same_v<R, Routine>) {
          f(static_cast<T*>(o));  // a delayed call by name only makes the routine
          return Value{};
        } else {
          return detail::ToValue(f(static_cast<T*>(o)));
        }
      };
      if constexpr (std::is_same_v<R, Routine>) {
        // Hands the routine itself to the caller, which call discards. Only operations without an
        // argument get this.
        op.makeRoutine = [f](Object* o) -> Routine { return f(static_cast<T*>(o)); };
      }
    }
    ci_.AddOp(std::move(op));
    return *this;
  }

  ClassInfo& ci_;
};

// One ClassInfo per class, built on first use from T::Reflect. The record is in its slot before
// Reflect runs, so a class may name itself (a Ref to its own kind) while registering.
template <class T>
const ClassInfo& TypeOf() {
  // A reference to the per-class pointer, so the assignment below is seen by later and nested
  // calls. A nested call made during Reflect gets a record whose fields may still be incomplete.
  ClassInfo*& slot = detail::TypeSlot<T>();
  if (slot) return *slot;
  // The base record is completed first because the ClassInfo constructor takes it; a BaseClass of
  // void ends the chain.
  const ClassInfo* base = nullptr;
  if constexpr (!std::is_same_v<typename T::BaseClass, void>)
    base = &TypeOf<typename T::BaseClass>();
  auto* ci = new ClassInfo(T::kTypeName, base);
  slot = ci;
  // A hook not overridden still has the type of the base's member pointer.
  if constexpr (requires { &T::Update; }) {
    // If a class between Component and T overrides Update, the pointer type names that class, so T
    // counts as having the hook too.
    ci->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    ci->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    ci->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  }
  if constexpr (std::is_base_of_v<Component, T>) {
    // A callback the registry cannot see (not public) counts as handled.
    auto overrides = [](auto member, auto base) {
      return !std::is_same_v<decltype(member), decltype(base)>;
    };
    using TriggerHook = void (Component::*)(Collider*);
    using CollisionHook = void (Component::*)(const Collision&);
    // Start from true and narrow only where the member can be named from here.
    ci->hasTriggerEnter = true;
    ci->hasTriggerStay = true;
    ci->hasTriggerExit = true;
    ci->hasCollisionEnter = true;
    ci->hasCollisionStay = true;
    ci->hasCollisionExit = true;
    if constexpr (requires { &T::OnTriggerEnter; })
      ci->hasTriggerEnter = overrides(&T::OnTriggerEnter, TriggerHook{});
    if constexpr (requires { &T::OnTriggerStay; })
      ci->hasTriggerStay = overrides(&T::OnTriggerStay, TriggerHook{});
    if constexpr (requires { &T::OnTriggerExit; })
      ci->hasTriggerExit = overrides(&T::OnTriggerExit, TriggerHook{});
    if constexpr (requires { &T::OnCollisionEnter; })
      ci->hasCollisionEnter = overrides(&T::OnCollisionEnter, CollisionHook{});
    if constexpr (requires { &T::OnCollisionStay; })
      ci->hasCollisionStay = overrides(&T::OnCollisionStay, CollisionHook{});
    if constexpr (requires { &T::OnCollisionExit; })
      ci->hasCollisionExit = overrides(&T::OnCollisionExit, CollisionHook{});
  }
  if constexpr (std::is_base_of_v<Component, T>) {
    ci->isComponent = true;
    // Abstract classes and those without a default constructor are still registered, but get no
    // create function here.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      ci->create = []() -> Component* { return new T(); };
  }
  Reflector<T> r(*ci);
  T::Reflect(r);
  // Done after Reflect, so the record enters the name registry with its own fields and operations
  // in place.
  detail::RegisterClassName(ci);
  return *ci;
}

}  // namespace tv
