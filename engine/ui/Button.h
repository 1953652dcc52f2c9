#pragma once
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace tv {

// A tappable control. onClick holds the scene's bindings and the listeners code adds.
class Button : public Selectable, public IPointerClickHandler {
  TV_CLASS(Button, Selectable)
 public:
  static void Reflect(Reflector<Button>& r);

  UIEvent onClick;

  // Raises onClick as a tap would: only when active, enabled and interactable. True when raised.
  bool Click();
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace tv
