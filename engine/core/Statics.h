#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace tv {

class Component;
namespace detail {
void DestroyOwnerObject(Component* c);
}

// Class-wide statics register how to reset themselves; the engine runs every reset when a world
// is torn down, so no state leaks from one world (a test, a QA restart) into the next.
void RegisterStaticReset(const std::string& key, std::function<void()> reset);
void RunStaticResets();

enum class InstancePolicy { FirstWins, NewestWins };

// The single-instance pattern. FirstWins: when another live instance is registered the caller's
// object is destroyed and false is returned. NewestWins: the caller always takes the slot.
template <class T>
bool ClaimInstance(Ref<T>& slot, T* self, InstancePolicy policy = InstancePolicy::FirstWins) {
  RegisterStaticReset(T::kTypeName + std::string("::instance"), [&slot] { slot = nullptr; });
  if (policy == InstancePolicy::FirstWins && slot && slot.get() != self) {
    detail::DestroyOwnerObject(self);
    return false;
  }
  slot = self;
  return true;
}

}  // namespace tv
