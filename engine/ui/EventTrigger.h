#pragma once
#include <map>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace tv {

enum class EventTriggerType { PointerDown = 0, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

// Pointer events bound in the scene to operations by name (a drive button's press and release).
class EventTrigger : public MonoBehaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  TV_CLASS(EventTrigger, MonoBehaviour)
 public:
  static void Reflect(Reflector<EventTrigger>&) {}

  // The event of one kind, made on first use.
  UIEvent& Get(EventTriggerType type) { return triggers_[type]; }
  bool Has(EventTriggerType type) const { return triggers_.count(type) > 0; }

  void OnPointerDown(PointerEventData&) override { Raise(EventTriggerType::PointerDown); }
  void OnPointerUp(PointerEventData&) override { Raise(EventTriggerType::PointerUp); }
  void OnPointerClick(PointerEventData&) override { Raise(EventTriggerType::PointerClick); }
  void OnBeginDrag(PointerEventData&) override { Raise(EventTriggerType::BeginDrag); }
  void OnDrag(PointerEventData&) override { Raise(EventTriggerType::Drag); }
  void OnEndDrag(PointerEventData&) override { Raise(EventTriggerType::EndDrag); }

 private:
  void Raise(EventTriggerType t) {
    if (!isActiveAndEnabled()) return;
    if (auto it = triggers_.find(t); it != triggers_.end()) it->second.Invoke();
  }
  std::map<EventTriggerType, UIEvent> triggers_;
};

}  // namespace tv
