/*
 * All three trigger callbacks share one filter, which ignores colliders without an obstacle tag
 * and otherwise sets the exit button's interactable flag.
 */
#include "game/openworld/CarExitChecker.h"
#include "engine/core/GameObject.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/gameplay/ScenesController.h"

namespace tv {

void CarExitChecker::Reflect(Reflector<CarExitChecker>&) {}

// Keeps no count of obstacles: each call simply overwrites the flag, so the latest callback
// decides.
void CarExitChecker::SetExitPressable(Collider* other, bool pressable) {
  if (!other || !(other->CompareTag("Getdamge") || other->CompareTag("Hurdle"))) return;
  if (!ScenesController::Instance || !ScenesController::Instance->CarExitButton) return;
  if (auto* b = ScenesController::Instance->CarExitButton->GetComponent<Button>())
    b->interactable = pressable;
}

void CarExitChecker::OnTriggerEnter(Collider* other) { SetExitPressable(other, false); }
void CarExitChecker::OnTriggerStay(Collider* other) { SetExitPressable(other, false); }
void CarExitChecker::OnTriggerExit(Collider* other) { SetExitPressable(other, true); }

}  // namespace tv
