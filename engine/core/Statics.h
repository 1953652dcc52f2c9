#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace tv {

class Component;
namespace detail {
void DestroyOwnerObject(Component* c);
}

// When a piece of class-wide state goes back to its start value.
//  World: when a world ends (a test, a QA restart, the game's own restart).
//  Host:  when a host ends; the outside world (ad networks, analytics, the device's records)
//         outlives a game restart the way a phone does.
enum class StaticScope { World, Host };

// The one list of class-wide state. Each entry is registered beside the state it resets, once
// (the same key again is ignored), and only the host runs the list (see platform/host/Host.h), so
// there is no other place where state is reset between worlds.
void RegisterStaticReset(const std::string& key, std::function<void()> reset,
                         StaticScope scope = StaticScope::World);
// Registers at static initialisation: `const bool kReset = TV_STATIC_RESET(...)` in a .cpp.
#define TV_STATIC_RESET(key, ...) (::tv::RegisterStaticReset(key, __VA_ARGS__), true)

// Runs the entries of one scope in key order (the host calls it).
void RunStaticResets(StaticScope scope);
// The registered keys of a scope, sorted: tests check that every entry resets what it names.
std::vector<std::string> StaticResetKeys(StaticScope scope);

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
