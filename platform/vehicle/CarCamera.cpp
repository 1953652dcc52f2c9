/*
 * Keeps a camera behind, above or on its target car. Snapping, switching view and the per-frame
 * update share one placement step, which works out the wanted pose from the car's heading and
 * travel and then covers a share of the way there: 1 jumps, less eases. Without a target the
 * camera stays where it is.
 */
#include "platform/vehicle/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void CarCamera::Reflect(Reflector<CarCamera>& r) {
  TV_FIELD(r, target);
  TV_FIELD(r, cameraMode);
  TV_FIELD(r, chaseDistance);
  TV_FIELD(r, chaseHeight);
  TV_FIELD(r, followSharpness);
  TV_OP(r, ChangeCamera);
  TV_OP(r, SetTarget);
  TV_OP(r, Snap);
}

void CarCamera::SetTarget(CarController* car) {
  target = car;
  Snap();
}

void CarCamera::ChangeCamera() {
  // The 4 must match the number of modes, numbered from 0 without gaps: Top (3) wraps to Chase
  // (0).
  cameraMode = static_cast<CarCameraMode>((static_cast<int>(cameraMode) + 1) % 4);
  Snap();
}

void CarCamera::Snap() { Place(1.0f); }

// A camera placed with its target (in a scene file) starts at its resting spot, not far away.
void CarCamera::Start() { Snap(); }

void CarCamera::LateUpdate() {
  const float dt = Time::deltaTime;
  // At 60 frames per second the default 6 gives 0.1 of the way per frame; the clamp stops a long
  // frame from overshooting.
  Place(std::clamp(followSharpness * dt, 0.0f, 1.0f));
}

void CarCamera::Place(float blend) {
  CarController* car = target.get();
  if (!car) return;
  const Transform* t = car->transform;
  const Vector3 pos = t->position();
  Vector3 f = t->forward();
  f.y = 0;
  // At speed the chase view follows the travel, so a slide shows from outside.
  if (Rigidbody* rb = car->rigid()) {
    Vector3 v = rb->velocity();
    v.y = 0;
    if (Magnitude(v) > 5.0f) f = Normalized(Normalized(f) + Normalized(v));
  }
  // A nose pointing straight up or down has almost no flat direction left to normalize.
  f = Magnitude(f) > 1e-4f ? Normalized(f) : Vec3::forward;
  Vector3 want;
  Quaternion look;
  switch (cameraMode) {
    case CarCameraMode::Hood:
      // Fixed to the car and returned before the blend, so this view never lags.
      transform->SetPositionAndRotation(t->TransformPoint({0, 1.25f, 0.4f}), t->rotation());
      return;
    case CarCameraMode::Top:
      want = pos + Vector3(0, topHeight, 0) - f * 2.0f;
      // The view is nearly straight down, so the heading serves as the up direction.
      look = LookRotation(pos - want, f);
      break;
    case CarCameraMode::Near:
      want = pos - f * nearDistance + Vector3(0, nearHeight, 0);
      look = LookRotation(pos + Vector3(0, 0.8f, 0) - want);
      break;
    case CarCameraMode::Chase:
      want = pos - f * chaseDistance + Vector3(0, chaseHeight, 0);
      look = LookRotation(pos + Vector3(0, 1.0f, 0) - want);
      break;
  }
  const Vector3 now = transform->position();
  const Vector3 p = blend >= 1 ? want : now + (want - now) * blend;
  // With the defaults a blend of 0.1 gives 0.067 here, and the larger of the two is used below, so
  // rotationSharpness matters only above followSharpness.
  const float rb =
      std::clamp(blend * rotationSharpness / std::max(0.01f, followSharpness), 0.0f, 1.0f);
  const Quaternion q =
      blend >= 1 ? look
                 : Slerp(transform->rotation(), LookRotation(pos + Vector3(0, 1.0f, 0) - p),
                         std::max(rb, blend));
  (void)look;
  transform->SetPositionAndRotation(p, q);
}

}  // namespace tv
