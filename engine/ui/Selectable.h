#pragma once
#include "engine/core/Component.h"

namespace tv {

class Graphic;

// Base of the controls a player operates (buttons, sliders, toggles).
class Selectable : public MonoBehaviour {
  TV_CLASS(Selectable, MonoBehaviour)
 public:
  static void Reflect(Reflector<Selectable>& r);

  bool interactable = true;
  Ref<Graphic> targetGraphic;

  // Its own switch and every canvas group over it allow input.
  bool IsInteractable() const;
  // Active in the hierarchy and enabled.
  bool IsActive() const;
};

}  // namespace tv
