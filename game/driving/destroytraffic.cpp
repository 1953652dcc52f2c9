/*
 * Adds drag to its own object when a collider tagged "Player" enters, and removes the object after
 * a delay. Other colliders are only logged.
 */
#include "game/driving/destroytraffic.h"
#include "engine/core/GameObject.h"

#include "engine/io/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace tv {

void destroytraffic::Reflect(Reflector<destroytraffic>& r) { TV_OP(r, destroy); }

void destroytraffic::OnTriggerEnter(Collider* other) {
  if (!other) return;
  Debug::Log(other->gameObject->name());
  if (!other->CompareTag("Player")) return;
  Debug::Log("COLLISION");
  // Without a Rigidbody there is no braking, but the removal still follows.
  if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->SetDrag(3);
  Invoke("destroy", 2);
}

void destroytraffic::destroy() { Destroy(gameObject); }

}  // namespace tv
