#include "engine/ui/EventSystem.h"

#include "engine/core/LiveInstances.h"

namespace tv {

void EventSystem::Reflect(Reflector<EventSystem>& r) {
  r.Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
  r.Property(
      "currentSelectedGameObject",
      [](EventSystem* e) { return Ref<GameObject>(e->currentSelectedGameObject()); },
      [](EventSystem* e, Ref<GameObject> g) { e->SetSelectedGameObject(g.get()); });
  r.Op("SetSelectedGameObject", &EventSystem::SetSelectedGameObject);
}

EventSystem* EventSystem::current() { return LiveInstances<EventSystem>::First(); }

void EventSystem::OnEnable() {
  LiveInstances<EventSystem>::Add(this);
  if (!selected_ && firstSelectedGameObject) selected_ = firstSelectedGameObject;
}

void EventSystem::OnDisable() { LiveInstances<EventSystem>::Remove(this); }

}  // namespace tv
