#include "engine/core/Statics.h"

#include <map>
#include <utility>

#include "engine/core/GameObject.h"

namespace tv {
namespace {
using Resets = std::map<std::string, std::function<void()>>;
Resets& List(StaticScope scope) {
  static Resets world, host;
  return scope == StaticScope::World ? world : host;
}
}  // namespace

void RegisterStaticReset(const std::string& key, std::function<void()> reset, StaticScope scope) {
  auto& m = List(scope);
  if (m.find(key) == m.end()) m.emplace(key, std::move(reset));
}

void RunStaticResets(StaticScope scope) {
  // By index over a copy of the keys: a reset may touch state whose entry registers on first use.
  for (const std::string& k : StaticResetKeys(scope)) {
    auto& m = List(scope);
    if (auto it = m.find(k); it != m.end()) it->second();
  }
}

std::vector<std::string> StaticResetKeys(StaticScope scope) {
  std::vector<std::string> keys;
  for (auto& [k, fn] : List(scope)) keys.push_back(k);
  return keys;
}

namespace detail {
void DestroyOwnerObject(Component* c) { Object::Destroy(c->gameObject); }
}  // namespace detail

}  // namespace tv
