/*
 * Reacts to a trigger touch by an object tagged "Player": the car is halted, moved to the pose of
 * Ps and left without motor torque, then an interstitial is requested.
 */
#include "game/gameplay/Respawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/monetisation/AdManager.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {

void Respawn::Reflect(Reflector<Respawn>& r) {
  TV_FIELD(r, Ps);
  TV_FIELD(r, Player);
}

void Respawn::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject->CompareTag("Player")) return;
  // The car's collider may sit on a child; the controller is on the car's root.
  if (auto* car = other->gameObject->GetComponentInParent<CarController>()) Player = car;
  // When no controller is found above the collider, a Player assigned earlier is used instead.
  if (Player && Ps) {
    // Moving the transform leaves velocity alone, so both kinds are zeroed first.
    if (Rigidbody* rb = Player->rigid()) {
      rb->SetVelocity({0, 0, 0});
      rb->SetAngularVelocity({0, 0, 0});
    }
    Player->transform->SetPositionAndRotation(Ps->position(), Ps->rotation());
    for (WheelCollider* w : Player->wheels()) w->SetMotorTorque(0);
  }
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->ShowInterstitial();
}

}  // namespace tv
