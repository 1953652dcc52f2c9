/*
 * Keeps a capsule's radius, height and axis within usable values and answers its local extents and
 * inside test from them.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/io/ValueGuard.h"

#include <algorithm>
#include <cmath>

namespace tv {

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
  r.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
  r.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
  r.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetRadius(float r) {
  if (!ValueGuard::Accept("CapsuleCollider radius", r, -1e5, 1e5)) return;
  radius_ = std::abs(r);
  MarkDirty();
}
void CapsuleCollider::SetHeight(float h) {
  if (!ValueGuard::Accept("CapsuleCollider height", h, -1e5, 1e5)) return;
  height_ = std::abs(h);
  MarkDirty();
}
void CapsuleCollider::SetDirection(int d) {
  // An axis outside 0..2 falls back to y, which keeps direction_ a valid index into the vectors
  // below.
  direction_ = d < 0 || d > 2 ? 1 : d;
  MarkDirty();
}

Vector3 CapsuleCollider::LocalExtents() const {
  Vector3 e(radius_);
  e[direction_] = std::max(radius_, height_ * 0.5f);
  return e;
}

bool CapsuleCollider::ContainsLocal(const Vector3& p) const {
  // Half the length of the segment between the cap centres; it is 0 when the height is no more
  // than the diameter, which leaves a sphere. With height 2 and radius 0.5 it is 0.5, so a point
  // 0.9 up the axis is 0.4 from the segment and inside.
  const float half = std::max(0.0f, height_ * 0.5f - radius_);
  Vector3 q = p;
  q[direction_] = std::clamp(p[direction_], -half, half);
  const Vector3 d = p - q;
  return glm::dot(d, d) < radius_ * radius_;
}

}  // namespace tv
