#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace tv {

// Weak, generation-checked handle. Reads as null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : h_(p ? p->handle() : ObjectHandle{}) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const {
    if (h_.slot == 0) return nullptr;
    return static_cast<T*>(Object::Resolve(h_));
  }
  T* operator->() const {
    T* p = get();
    if (!p) DeadRefAccess(TypeName(), h_);
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  ObjectHandle handle() const { return h_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  static const char* TypeName() {
    if constexpr (requires { T::kTypeName; })
      return T::kTypeName;
    else
      return "Object";
  }
  ObjectHandle h_;
};

using ObjectRef = Ref<Object>;

// Typed view of an untyped reference, null when the target is of another class.
template <class T>
Ref<T> RefCast(const ObjectRef& r) {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace tv
