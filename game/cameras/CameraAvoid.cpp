/*
 * Casts a ray for obstacles and moves a camera according to the hit. Push works out the new
 * position and returns false when the camera should stay; Update applies it to the virtual camera,
 * LateUpdate to the object's own transform, and only one of them acts, depending on
 * `virtualCamera`.
 */
#include "game/cameras/CameraAvoid.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "platform/packages/VirtualCamera.h"

namespace tv {

void CameraAvoid::Reflect(Reflector<CameraAvoid>& r) {
  // After the follow cameras' late updates, so it has the last word on the pose.
  r.ExecutionOrder(100);
  TV_FIELD(r, virtualCamera);
  TV_FIELD(r, obstacleLayer);
  TV_FIELD(r, offset);
  TV_FIELD(r, lookTarget);
}

bool CameraAvoid::Push(const Vector3& from, const Vector3& forward, Vector3& to) const {
  if (!lookTarget) {
    if (Magnitude(forward) < 1e-6f) return false;
    RaycastHit hit;
    if (!Physics::Raycast(from, Normalized(forward), hit, kInfiniteDistance, obstacleLayer))
      return false;
    to = hit.point - hit.normal * offset;
    return true;
  }
  const Vector3 target = lookTarget->position();
  const float reach = Magnitude(from - target);
  // A camera on top of its target gives no direction to divide out.
  if (reach < 1e-4f) return false;
  const Vector3 back = (from - target) / reach;
  const Rigidbody* own = lookTarget->gameObject->GetComponentInParent<Rigidbody>();
  // With `offset` 0.5, a hit at 4 puts the camera at 3.5 from the target; a hit at 0.6 gives 0.3,
  // half the distance.
  for (const RaycastHit& hit : Physics::RaycastAll(target, back, reach, obstacleLayer)) {
    if (own && hit.rigidbody == own) continue;
    // Never past the target itself, however close the wall stands to it.
    to = target + back * std::max(hit.distance - offset, 0.5f * hit.distance);
    return true;
  }
  return false;
}

void CameraAvoid::Update() {
  if (!virtualCamera) return;
  Vector3 to;
  if (Push(virtualCamera->position(), virtualCamera->forward(), to)) virtualCamera->SetPosition(to);
}

void CameraAvoid::LateUpdate() {
  if (virtualCamera) return;
  Vector3 to;
  if (Push(transform->position(), transform->forward(), to)) transform->SetPosition(to);
}

}  // namespace tv
