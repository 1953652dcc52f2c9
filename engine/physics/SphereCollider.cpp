/*
 * Checks and stores a sphere's radius and tests local points against it.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/io/ValueGuard.h"

#include <algorithm>

namespace tv {

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
  r.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetRadius(float r) {
  if (!ValueGuard::Accept("SphereCollider radius", r, -1e5, 1e5)) return;
  // A negative radius is mirrored: -2 is stored as 2.
  radius_ = r < 0 ? -r : r;
  MarkDirty();
}

bool SphereCollider::ContainsLocal(const Vector3& p) const {
  // Comparing squares avoids a root; a point exactly on the surface is outside.
  return glm::dot(p, p) < radius_ * radius_;
}

}  // namespace tv
