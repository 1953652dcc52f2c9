/*
 * Reacts to colliders tagged Player: entering records this car's index and, in on-foot mode, shows
 * the enter button; leaving hides it.
 */
#include "game/gameplay/DummyCar.h"
#include "engine/core/GameObject.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/ScenesController.h"
#include "game/gameplay/SharedObject.h"

namespace tv {

void DummyCar::Reflect(Reflector<DummyCar>& r) {
  TV_FIELD(r, EnterCarButton);
  TV_FIELD(r, carIndex);
}

void DummyCar::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Player")) return;
  if (EnterCarButton && ScenesController::Instance && ScenesController::Instance->isTPSChar)
    EnterCarButton->SetActive(true);
  // Stored even when the button stays hidden, and not reset on exit, so the last car touched
  // remains the recorded one.
  if (SharedObject::Instance) SharedObject::Instance->CarIndex = carIndex;
}

void DummyCar::OnTriggerExit(Collider* other) {
  if (!other || !other->CompareTag("Player")) return;
  if (EnterCarButton) EnterCarButton->SetActive(false);
}

}  // namespace tv
