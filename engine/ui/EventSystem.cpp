/*
 * Keeps enabled event systems in a shared live list, from which current() takes the first.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/LiveInstances.h"

namespace tv {

void EventSystem::Reflect(Reflector<EventSystem>& r) {
  TV_FIELD(r, firstSelectedGameObject);
  r.Property(
      "currentSelectedGameObject",
      [](EventSystem* e) { return Ref<GameObject>(e->currentSelectedGameObject()); },
      [](EventSystem* e, Ref<GameObject> g) { e->SetSelectedGameObject(g.get()); });
  TV_OP(r, SetSelectedGameObject);
}

EventSystem* EventSystem::current() { return LiveInstances<EventSystem>::First(); }

void EventSystem::OnEnable() {
  LiveInstances<EventSystem>::Add(this);
  // A selection made earlier survives disabling and enabling again; the configured first object
  // fills in only when nothing is selected.
  if (!selected_ && firstSelectedGameObject) selected_ = firstSelectedGameObject;
}

void EventSystem::OnDisable() { LiveInstances<EventSystem>::Remove(this); }

}  // namespace tv
