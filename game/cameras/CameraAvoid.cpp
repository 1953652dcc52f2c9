#include "game/cameras/CameraAvoid.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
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
  if (Magnitude(forward) < 1e-6f) return false;
  float reach = kInfiniteDistance;
  if (lookTarget) reach = Magnitude(lookTarget->position() - from);
  RaycastHit hit;
  if (!Physics::Raycast(from, Normalized(forward), hit, reach, obstacleLayer)) return false;
  to = hit.point - hit.normal * offset;
  return true;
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
