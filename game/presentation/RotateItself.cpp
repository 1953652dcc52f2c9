/*
 * Turns a sign toward the player, once in Start and then on a repeating timer, while the trigger
 * callbacks set the flag that holds it still.
 */
#include "game/presentation/RotateItself.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/ScenesController.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void RotateItself::Reflect(Reflector<RotateItself>& r) {
  TV_FIELD(r, player);
  TV_FIELD(r, updateInterval);
  TV_FIELD(r, player_Triggered);
  TV_OP(r, UpdateRotation);
}

// The newest sign answers to the class-wide handle.
void RotateItself::Start() {
  ClaimInstance(instance, this, InstancePolicy::NewestWins);
  UpdateRotation();
  // An interval of zero or less leaves just the first turn.
  if (updateInterval > 0) InvokeRepeating("UpdateRotation", updateInterval, updateInterval);
}

void RotateItself::UpdateRotation() {
  // Found afresh each time, since the player may have changed between walking and driving. On foot
  // the sign faces the third-person camera, not the character.
  player = nullptr;
  ScenesController* scenes = ScenesController::Instance.get();
  if (scenes && scenes->isTPSChar) {
    if (auto* cam = FindObjectOfType<ThirdPersonCamera>()) player = cam->transform;
  } else if (CarController* car = CarController::ActivePlayerVehicle()) {
    player = car->transform;
  }
  if (!player || player_Triggered) return;
  Vector3 dir = player->position() - transform->position();
  // Without the height difference the sign stays upright.
  dir.y = 0;
  // A player directly above or below leaves no direction to face, so the rotation stays.
  if (Magnitude(dir) < 1e-5f) return;
  transform->SetRotation(LookRotation(dir, Vec3::up));
}

void RotateItself::OnTriggerEnter(Collider* other) {
  if (other && other->gameObject->CompareTag("Player")) player_Triggered = true;
}

void RotateItself::OnTriggerExit(Collider* other) {
  if (other && other->gameObject->CompareTag("Player")) player_Triggered = false;
}

}  // namespace tv
