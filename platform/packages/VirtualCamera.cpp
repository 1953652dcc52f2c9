/*
 * Enabled cameras join a shared list, from which Live picks one; the pose is held by the object's
 * transform alone.
 */
#include "platform/packages/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/LiveInstances.h"

namespace tv {

void VirtualCamera::Reflect(Reflector<VirtualCamera>& r) {
  TV_FIELD(r, priority);
  TV_FIELD(r, fieldOfView);
}

Vector3 VirtualCamera::position() const { return transform->position(); }
void VirtualCamera::SetPosition(const Vector3& p) { transform->SetPosition(p); }
Vector3 VirtualCamera::forward() const { return transform->forward(); }
void VirtualCamera::SetForward(const Vector3& f) {
  // A vector of almost no length has no direction, so the old rotation stays.
  if (Magnitude(f) > 1e-6f) transform->SetRotation(LookRotation(f));
}

void VirtualCamera::OnEnable() { LiveInstances<VirtualCamera>::Add(this); }
void VirtualCamera::OnDisable() { LiveInstances<VirtualCamera>::Remove(this); }

VirtualCamera* VirtualCamera::Live() {
  // Ties go to the one enabled last, the list's order.
  VirtualCamera* best = nullptr;
  // Priorities 10, 20, 20 give the third; with no camera enabled the result is null.
  for (VirtualCamera* c : LiveInstances<VirtualCamera>::All())
    if (!best || c->priority >= best->priority) best = c;
  return best;
}

}  // namespace tv
