/*
 * Filters trigger contacts down to the player's car and passes the gate index to the LapTimer, if
 * the scene has one.
 */
#include "game/gameplay/LapCheckpoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/LapTimer.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void LapCheckpoint::Reflect(Reflector<LapCheckpoint>& r) { TV_FIELD(r, index); }

void LapCheckpoint::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Player")) return;
  // The tag alone is not enough: a CarController must be found from the collider upwards.
  if (!other->GetComponentInParent<CarController>()) return;
  if (LapTimer* timer = FindObjectOfType<LapTimer>()) timer->Passed(index);
}

}  // namespace tv
