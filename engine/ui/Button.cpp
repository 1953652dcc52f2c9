#include "engine/ui/Button.h"

namespace tv {

void Button::Reflect(Reflector<Button>& r) {
  TV_FIELD(r, onClick);  // the scene file binds taps
  TV_OP(r, Click);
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
