#include "engine/core/Statics.h"

#include <map>

#include "engine/core/World.h"

namespace tv {
namespace {
std::map<std::string, std::function<void()>>& Resets() {
  static std::map<std::string, std::function<void()>> m;
  return m;
}
}  // namespace

void RegisterStaticReset(const std::string& key, std::function<void()> reset) {
  auto& m = Resets();
  if (m.find(key) == m.end()) m.emplace(key, std::move(reset));
}

void RunStaticResets() {
  for (auto& [k, fn] : Resets()) fn();
}

namespace detail {
void DestroyOwnerObject(Component* c) { Object::Destroy(c->gameObject); }
}  // namespace detail

}  // namespace tv
