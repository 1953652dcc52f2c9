/*
 * Hands the view from the intro to the game: OnEnable finds the scene controller, and
 * DeactiveObject makes the switch in one call.
 */
#include "game/presentation/animationEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/gameplay/ScenesController.h"
#include "platform/vehicle/CarCamera.h"

namespace tv {

void animationEvent::Reflect(Reflector<animationEvent>& r) {
  TV_FIELD(r, carCamera);
  TV_FIELD(r, cam2);
  TV_FIELD(r, rotater);
  TV_FIELD(r, ScenesControllerl);
  TV_OP(r, DeactiveObject);
}

void animationEvent::OnEnable() { ScenesControllerl = FindObjectOfType<ScenesController>(); }

void animationEvent::DeactiveObject() {
  if (ScenesControllerl) ScenesControllerl->ChangeAlphaofCanves();
  // With both cameras set, this one goes on before cam2 goes off, so the switch has no moment with
  // neither.
  if (carCamera) carCamera->gameObject->SetActive(true);
  if (rotater) rotater->SetActive(false);
  if (cam2) cam2->SetActive(false);
}

}  // namespace tv
