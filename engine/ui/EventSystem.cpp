#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Statics.h"

namespace tv {

namespace {
std::vector<Ref<EventSystem>>& Systems() {
  static std::vector<Ref<EventSystem>> v;
  return v;
}
const bool kReset = (RegisterStaticReset("EventSystem::systems", [] { Systems().clear(); }), true);
}  // namespace

void EventSystem::Reflect(Reflector<EventSystem>& r) {
  TV_FIELD(r, firstSelectedGameObject);
  r.Property(
      "currentSelectedGameObject",
      [](EventSystem* e) { return Ref<GameObject>(e->currentSelectedGameObject()); },
      [](EventSystem* e, Ref<GameObject> g) { e->SetSelectedGameObject(g.get()); });
  TV_OP(r, SetSelectedGameObject);
}

EventSystem* EventSystem::current() {
  auto& v = Systems();
  std::erase_if(v, [](const Ref<EventSystem>& r) { return !r; });
  return v.empty() ? nullptr : v.front().get();
}

void EventSystem::OnEnable() {
  (void)kReset;
  Systems().push_back(this);
  if (!selected_ && firstSelectedGameObject) selected_ = firstSelectedGameObject;
}

void EventSystem::OnDisable() {
  std::erase_if(Systems(), [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
}

}  // namespace tv
