/*
 * Flips an on/off state on a primary click and shows it through a graphic; clicks and code both go
 * through Set.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace tv {

void Toggle::Reflect(Reflector<Toggle>& r) {
  r.Property("isOn", &Toggle::isOn, &Toggle::SetIsOn);
  TV_FIELD(r, graphic);
  TV_FIELD(r, onValueChanged);  // the scene file binds changes
  TV_OP(r, SetIsOnWithoutNotify);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  // Done before the event, so listeners find the graphic already matching, and done without
  // notification too.
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != 0 || !IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace tv
