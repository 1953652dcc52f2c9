/*
 * Turns each pointer callback into the matching bindable event. The handlers drop the pointer data
 * and call Raise, which finds the event through Get and invokes it only while the component is
 * active and enabled. Bound operations therefore learn that something happened, but not where or
 * with which button.
 */
#pragma once
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace tv {

// Get maps each value to its event, so a new kind needs a member, a case there and a handler that
// raises it.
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
  static void Reflect(Reflector<EventTrigger>& r) {
    TV_FIELD(r, PointerDown);
    TV_FIELD(r, PointerUp);
    TV_FIELD(r, PointerClick);
    TV_FIELD(r, BeginDrag);
    TV_FIELD(r, Drag);
    TV_FIELD(r, EndDrag);
  }

  // One event per kind, each bound in the scene by its name.
  UIEvent PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag;

  UIEvent& Get(EventTriggerType type) {
    switch (type) {
      case EventTriggerType::PointerDown:
        return PointerDown;
      case EventTriggerType::PointerUp:
        return PointerUp;
      case EventTriggerType::PointerClick:
        return PointerClick;
      case EventTriggerType::BeginDrag:
        return BeginDrag;
      case EventTriggerType::Drag:
        return Drag;
      case EventTriggerType::EndDrag:
        return EndDrag;
    }
    // Reached only by a number outside the enum; a reference must refer to something, so it falls
    // back to PointerDown.
    return PointerDown;
  }
  // Either a persistent event or a listener is enough.
  bool Has(EventTriggerType type) {
    UIEvent& e = Get(type);
    return e.GetPersistentEventCount() > 0 || e.listenerCount() > 0;
  }

  void OnPointerDown(PointerEventData&) override { Raise(EventTriggerType::PointerDown); }
  void OnPointerUp(PointerEventData&) override { Raise(EventTriggerType::PointerUp); }
  void OnPointerClick(PointerEventData&) override { Raise(EventTriggerType::PointerClick); }
  void OnBeginDrag(PointerEventData&) override { Raise(EventTriggerType::BeginDrag); }
  void OnDrag(PointerEventData&) override { Raise(EventTriggerType::Drag); }
  void OnEndDrag(PointerEventData&) override { Raise(EventTriggerType::EndDrag); }

 private:
  // The check covers releases too: a trigger disabled between press and release raises no
  // PointerUp.
  void Raise(EventTriggerType t) {
    if (isActiveAndEnabled()) Get(t).Invoke();
  }
};

}  // namespace tv
