/*
 * Sets the size of a box collider and tests points against it in the local unscaled frame.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/io/ValueGuard.h"

#include <cmath>

namespace tv {

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
  r.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(const Vector3& s) {
  if (!ValueGuard::Accept("BoxCollider size", s, 1e5)) return;
  size_ = glm::abs(s);
  MarkDirty();
}

bool BoxCollider::ContainsLocal(const Vector3& p) const {
  const Vector3 h = size_ * 0.5f;
  // The comparison is strict, so a point on a face is outside and a box with a zero side contains
  // nothing.
  return std::abs(p.x) < h.x && std::abs(p.y) < h.y && std::abs(p.z) < h.z;
}

}  // namespace tv
