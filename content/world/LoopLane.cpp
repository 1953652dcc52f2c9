/*
 * Each physics step this adds a spring-and-damper force to the player's car at the wheels that
 * touch this lane or its parent, once a wheel is pressed past its set share of travel.
 */
#include "content/world/LoopLane.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {

void LoopLane::Reflect(Reflector<LoopLane>& r) {
  TV_FIELD(r, stiffness);
  TV_FIELD(r, damping);
  TV_FIELD(r, engage);
}

void LoopLane::FixedUpdate() {
  CarController* car = CarController::ActivePlayerVehicle();
  if (!car) return;
  Rigidbody* rb = car->rigid();
  if (!rb) return;
  const std::vector<WheelCollider*> wheels = car->wheels();
  const float share = rb->mass() / static_cast<float>(std::max<size_t>(1, wheels.size()));
  const Vector3 down = -car->transform->up();
  for (WheelCollider* w : wheels) {
    // The lane, or the loop's floor under it once a wheel has sunk through the lane.
    const Collider* ground = w->groundCollider();
    if (!ground || (ground->gameObject != gameObject &&
                    ground->gameObject->transform() != transform->parent()))
      continue;
    const WheelState& s = w->state();
    // With 0.2 m of travel, a 0.3 m radius and engage 0.5, reach is 0.4 m; a contact 0.35 m below
    // the wheel's transform is 0.05 m deep.
    const float reach = engage * w->suspensionDistance() + w->radius();
    const float depth = reach - glm::dot(s.contactPoint - w->transform->position(), down);
    if (depth <= 0) continue;
    const Vector3 arm = s.contactPoint - rb->worldCenterOfMass();
    const Vector3 v = rb->velocity() + glm::cross(rb->angularVelocity(), arm);
    const float closing = -glm::dot(v, s.contactNormal);
    // Held at zero so damping can't pull a departing wheel back: 0.05 m deep and leaving at 2 m/s
    // gives 50 - 90, hence 0.
    const float push = std::max(0.0f, stiffness * depth + damping * closing);
    rb->AddForceAtPosition(s.contactNormal * (push * share), s.contactPoint);
  }
}

}  // namespace tv
