/*
 * Keeps two orbit angles that OnDrag changes and LateUpdate turns into a position on a sphere
 * round a point 0.8 above the target. Each drag zeroes the timer that LateUpdate counts up before
 * easing back.
 */
#include "game/cameras/CustomCamera.h"
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace tv {

void CustomCamera::Reflect(Reflector<CustomCamera>& r) {
  TV_FIELD(r, target);
  TV_FIELD(r, distance);
  TV_FIELD(r, orbitX);
  TV_FIELD(r, orbitY);
  TV_FIELD(r, orbitXSpeed);
  TV_FIELD(r, orbitYSpeed);
  TV_FIELD(r, minPitch);
  TV_FIELD(r, maxPitch);
  TV_FIELD(r, restX);
  TV_FIELD(r, restY);
  TV_FIELD(r, orbitResetDelay);
  TV_FIELD(r, orbitResetTimer);
  TV_FIELD(r, DragOff);
}

void CustomCamera::OnDrag(PointerEventData& e) {
  if (DragOff) return;
  // A delta of 100 at speed 250 turns the camera 25 degrees.
  orbitX += e.delta.x * orbitXSpeed / 1000.0f;
  orbitY -= e.delta.y * orbitYSpeed / 1000.0f;
  orbitResetTimer = 0;
}

void CustomCamera::LateUpdate() {
  const float dt = Time::deltaTime;
  orbitResetTimer += dt;
  if (orbitResetTimer > orbitResetDelay) {
    const float k = std::clamp(2.0f * dt, 0.0f, 1.0f);
    // Yaw can grow past a full turn, so it eases by the shorter way; pitch is clamped below and
    // needs no wrapping.
    orbitX = Mathf::LerpAngle(orbitX, restX, k);
    orbitY = Mathf::Lerp(orbitY, restY, k);
  }
  orbitY = std::clamp(orbitY, minPitch, maxPitch);
  if (!target) return;
  const Vector3 centre = target->position() + Vector3(0, 0.8f, 0);
  const Quaternion q = Euler(orbitY, orbitX, 0);
  transform->SetPosition(centre - q * Vec3::forward * distance);
  transform->LookAt(centre);
}

}  // namespace tv
