/*
 * Steers a camera from one stored bearing, yaw_, in degrees. Orbit and Snap change the bearing,
 * and Place turns it into a position and a look rotation. The first LateUpdate that has a target
 * jumps into place; later ones close part of the gap each frame.
 */
#include "platform/character/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace tv {

void ThirdPersonCamera::Reflect(Reflector<ThirdPersonCamera>& r) {
  TV_FIELD(r, target);
  TV_FIELD(r, followBehind);
  TV_FIELD(r, distance);
  TV_FIELD(r, height);
  TV_OP(r, SetFollowBehind);
  TV_OP(r, Orbit);
  TV_OP(r, Snap);
}

void ThirdPersonCamera::Orbit(float pixels) { yaw_ += pixels * orbitSpeed; }

void ThirdPersonCamera::Snap() {
  if (Transform* t = target.get()) {
    const Vector3 f = t->forward();
    // Measured from +z towards +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
    yaw_ = glm::degrees(std::atan2(f.x, f.z));
  }
  Place(1.0f);
}

void ThirdPersonCamera::LateUpdate() {
  if (!placed_) {
    Snap();
    return;
  }
  // At sharpness 8 and a 0.02 s frame this covers 0.16 of the gap; the clamp stops a long frame
  // from overshooting.
  Place(std::clamp(followSharpness * Time::deltaTime, 0.0f, 1.0f));
}

void ThirdPersonCamera::Place(float blend) {
  Transform* t = target.get();
  // placed_ stays false without a target, so the camera still snaps once one is set.
  if (!t) return;
  placed_ = true;
  if (followBehind) {
    const Vector3 f = t->forward();
    const float behind = glm::degrees(std::atan2(f.x, f.z));
    const float k = blend >= 1 ? 1.0f : std::clamp(turnSharpness * Time::deltaTime, 0.0f, 1.0f);
    yaw_ = Mathf::LerpAngle(yaw_, behind, k);
  }
  const Quaternion q = Euler(0, yaw_, 0);
  const Vector3 focus = t->position() + Vector3(0, lookHeight, 0);
  const Vector3 want = t->position() - q * Vec3::forward * distance + Vector3(0, height, 0);
  const Vector3 now = transform->position();
  const Vector3 p = blend >= 1 ? want : now + (want - now) * blend;
  transform->SetPositionAndRotation(p, LookRotation(focus - p));
}

}  // namespace tv
