/*
 * Answers whether a control may take input, in two separate tests: IsInteractable for the switch
 * and canvas groups, IsActive for the object's state.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace tv {

void Selectable::Reflect(Reflector<Selectable>& r) {
  TV_FIELD(r, interactable);
  TV_FIELD(r, targetGraphic);
  TV_OP(r, IsInteractable);
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::GroupsAllowInteraction(gameObject);
}

bool Selectable::IsActive() const {
  // An object already being destroyed counts as inactive.
  return gameObject->activeInHierarchy() && enabled() && !gameObject->IsDestroying();
}

}  // namespace tv
