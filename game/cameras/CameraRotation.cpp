/*
 * Closes part of the gap to the target each late update, leaving rotation alone.
 */
#include "game/cameras/CameraRotation.h"
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace tv {

void CameraRotation::Reflect(Reflector<CameraRotation>& r) {
  TV_FIELD(r, target);
  TV_FIELD(r, speed);
}

void CameraRotation::LateUpdate() {
  if (!target) return;
  // Speed 5 at 0.02 s covers a tenth of the gap.
  const float t = std::clamp(speed * Time::deltaTime, 0.0f, 1.0f);
  const Vector3 from = transform->position();
  transform->SetPosition(from + (target->position() - from) * t);
}

}  // namespace tv
