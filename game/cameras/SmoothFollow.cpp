/*
 * Rotates the camera a little further each frame towards the point stored in the target's
 * TargetValues; the target's own position is not used.
 */
#include "game/cameras/SmoothFollow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/cameras/TargetValues.h"

namespace tv {

void SmoothFollow::Reflect(Reflector<SmoothFollow>& r) {
  TV_FIELD(r, newTarget);
  TV_FIELD(r, rotationSpeed);
  TV_FIELD(r, mainTarget);
  TV_FIELD(r, moveSpeed);
}

void SmoothFollow::Update() {
  if (!newTarget) return;
  auto* values = newTarget->gameObject->GetComponent<TargetValues>();
  if (!values) return;
  const Vector3 dir = values->tempPos - transform->position();
  // A direction of almost no length gives no usable look rotation, so the present one stays.
  if (Magnitude(dir) < 1e-5f) return;
  // At 60 frames a second and speed 5, t is about 0.083; the cap keeps a long frame from turning
  // past the target.
  const float t = std::min(1.0f, rotationSpeed * Time::deltaTime);
  transform->SetRotation(Slerp(transform->rotation(), LookRotation(dir), t));
}

}  // namespace tv
