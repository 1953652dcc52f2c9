#include "engine/ui/Button.h"

namespace tv {

void Button::Reflect(Reflector<Button>& r) {
  r.Field("onClick", &Button::onClick);
  r.Op("Click", &Button::Click);
}

bool Button::Click() {
  if (!IsActive() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != 0) return;
  Click();
}

}  // namespace tv
