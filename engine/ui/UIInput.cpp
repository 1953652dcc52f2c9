/*
 * Delivers touches on a given object as pointer events to its components. PressObject opens a
 * record for a finger id in one shared map, noting the touched object and the objects that will
 * take the click and the drag. Drag updates that record and Release removes it, so a gesture is a
 * press, any drags and a release under the same id; Tap does a press and a release in one call.
 * Handlers are searched from the touched object up through its parents. The record holds
 * references that are resolved again at each step, because a handler may destroy objects between
 * steps.
 */
#include "engine/ui/UIInput.h"

#include <map>

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace tv {

namespace {
// One gesture's state. Handlers get `data` by reference, so a change made by one is seen by the
// next.
struct Finger {
  PointerEventData data;
  Ref<GameObject> downOn;  // the object the finger went down on
};
// A function-local static is built on first use, so the map does not depend on the order in which
// files initialise their globals.
std::map<int, Finger>& Fingers() {
  static std::map<int, Finger> m;
  return m;
}
// The comma expression registers the reset hook during static initialisation, then yields true for
// the constant.
const bool kReset = (RegisterStaticReset("UIInput::fingers", [] { Fingers().clear(); }), true);

// The first object from `go` upwards with an enabled handler of H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
  // An object whose handlers of H are all disabled does not end the search; its parents are tried
  // next.
  for (GameObject* g = go; g; g = g->parentObject())
    for (auto& c : g->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return g;
  return nullptr;
}

// Runs `f` on every enabled H of the handling object; returns that object.
template <class H, class F>
GameObject* Execute(GameObject* go, F&& f) {
  GameObject* target = HandlerObject<H>(go);
  if (!target) return nullptr;
  // Collected before any call, since a handler may change the component list being walked. Each
  // one is checked again before its turn, so a component disabled or destroyed by an earlier
  // handler is skipped.
  std::vector<Ref<Component>> hs;
  for (auto& c : target->components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) hs.emplace_back(c.get());
  for (auto& r : hs)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) f(dynamic_cast<H*>(c));
  return target;
}

// The selection becomes the nearest control at or over the touched object (none: nothing selected).
void Select(GameObject* go) {
  EventSystem* es = EventSystem::current();
  if (!es) return;
  GameObject* sel = nullptr;
  for (GameObject* g = go; g && !sel; g = g->parentObject())
    if (auto* s = g->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) sel = g;
  es->SetSelectedGameObject(sel);
}
}  // namespace

const char* UIInput::Describe(TapResult r) {
  switch (r) {
    case TapResult::Clicked:
      return "clicked";
    case TapResult::Missing:
      return "no such object";
    case TapResult::Inactive:
      return "not active";
    case TapResult::NotTouchable:
      return "does not catch touches (canvas group or graphic)";
    case TapResult::NotInteractable:
      return "not interactable";
    case TapResult::NoControl:
      return "has no button or toggle";
  }
  return "?";
}

bool UIInput::IsTouchable(const GameObject* go) {
  if (!go || !go->activeInHierarchy() || go->IsDestroying()) return false;
  if (!CanvasGroup::GroupsBlockRaycasts(go)) return false;
  const auto graphics = go->GetComponents<Graphic>();
  if (graphics.empty()) return true;
  for (Graphic* g : graphics)
    if (g->enabled() && g->raycastTarget) return true;
  return false;
}

bool UIInput::PressObject(GameObject* go, int pointerId, Vector2 position) {
  (void)kReset;
  if (!IsTouchable(go)) return false;
  Finger& f = Fingers()[pointerId];
  // A new press starts from a blank record, so `dragging` and `delta` from an earlier gesture with
  // this id do not carry over.
  f = Finger{};
  f.data.pointerId = pointerId;
  f.data.position = f.data.pressPosition = position;
  f.downOn = go;
  Select(go);
  GameObject* took =
      Execute<IPointerDownHandler>(go, [&](IPointerDownHandler* h) { h->OnPointerDown(f.data); });
  // A click goes to what would take it even when nothing handled the press itself.
  f.data.pointerPress = took ? took : HandlerObject<IPointerClickHandler>(go);
  // Fixed for the whole gesture, and possibly a different object from the one that takes the
  // click.
  f.data.pointerDrag = HandlerObject<IDragHandler>(go);
  return true;
}

bool UIInput::Drag(GameObject* go, Vector2 delta, int pointerId) {
  auto it = Fingers().find(pointerId);
  // A drag without a matching press starts one itself; its position then counts from (0, 0).
  if (it == Fingers().end() || it->second.downOn.get() != go) {
    if (!PressObject(go, pointerId)) return false;
    it = Fingers().find(pointerId);
  }
  Finger& f = it->second;
  GameObject* target = f.data.pointerDrag.get();
  // `dragging` stays false here, so a finger that moved over something without a drag handler can
  // still click on release.
  if (!target) return false;
  f.data.delta = delta;
  f.data.position += delta;
  if (!f.data.dragging) {
    f.data.dragging = true;
    Execute<IBeginDragHandler>(target, [&](IBeginDragHandler* h) { h->OnBeginDrag(f.data); });
  }
  Execute<IDragHandler>(target, [&](IDragHandler* h) { h->OnDrag(f.data); });
  return true;
}

bool UIInput::Release(GameObject* go, int pointerId) {
  auto it = Fingers().find(pointerId);
  if (it == Fingers().end()) {
    // A release without a press still lifts a control held by other means.
    if (!go) return false;
    PointerEventData e;
    e.pointerId = pointerId;
    Execute<IPointerUpHandler>(go, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
    return true;
  }
  // Copied and erased before handlers run, so one that presses the same id again starts a fresh
  // record and leaves this one intact.
  Finger f = it->second;
  Fingers().erase(it);
  f.data.delta = {0, 0};
  if (GameObject* down = f.downOn.get())
    Execute<IPointerUpHandler>(down, [&](IPointerUpHandler* h) { h->OnPointerUp(f.data); });
  if (f.data.dragging) {
    if (GameObject* d = f.data.pointerDrag.get())
      Execute<IEndDragHandler>(d, [&](IEndDragHandler* h) { h->OnEndDrag(f.data); });
  }
  // A click needs the finger to lift over what it went down on, still touchable, without a drag.
  GameObject* press = f.data.pointerPress.get();
  // Press a label inside a button: `downOn` is the label and `press` the button. Lifting on the
  // label clicks the button, but lifting on the button object does not. Touchability is tested
  // after the pointer-up handlers, so one that hides the object cancels the click.
  if (press && go && f.downOn.get() == go && !f.data.dragging && IsTouchable(go)) {
    f.data.clickCount = 1;
    Execute<IPointerClickHandler>(press,
                                  [&](IPointerClickHandler* h) { h->OnPointerClick(f.data); });
  }
  return true;
}

UIInput::TapResult UIInput::Tap(GameObject* go) {
  if (!go) return TapResult::Missing;
  if (!go->activeInHierarchy() || go->IsDestroying()) return TapResult::Inactive;
  if (!IsTouchable(go)) return TapResult::NotTouchable;
  GameObject* clickObj = HandlerObject<IPointerClickHandler>(go);
  Selectable* control = nullptr;
  if (clickObj) {
    if (auto* b = clickObj->GetComponent<Button>(); b && b->isActiveAndEnabled())
      control = b;
    else if (auto* t = clickObj->GetComponent<Toggle>(); t && t->isActiveAndEnabled())
      control = t;
  }
  if (!clickObj) return TapResult::NoControl;
  // Read before the press, because the click may disable or destroy the control. A click handler
  // that is neither button nor toggle counts as interactable.
  const bool interactable = !control || control->IsInteractable();
  constexpr int kTapFinger = 1000;  // its own finger id, so a held drive button stays held
  PressObject(go, kTapFinger);
  Release(go, kTapFinger);
  if (!interactable) return TapResult::NotInteractable;
  return TapResult::Clicked;
}

// No pointer-up or end-drag handlers run for the dropped fingers.
void UIInput::Reset() { Fingers().clear(); }

}  // namespace tv
