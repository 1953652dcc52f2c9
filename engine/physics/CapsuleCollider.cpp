#include "engine/physics/CapsuleCollider.h"
#include "engine/io/ValueGuard.h"

#include <btBulletDynamicsCommon.h>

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
  direction_ = d < 0 || d > 2 ? 1 : d;
  MarkDirty();
}

btCollisionShape* CapsuleCollider::MakeShape(const Vector3& scale) const {
  const Vector3 s = glm::abs(scale);
  const int a = direction_;
  const float along = s[a];
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  const float r = std::max(0.001f, radius_ * across);
  const float cyl = std::max(0.0f, height_ * along - 2 * r);
  if (a == 0) return new btCapsuleShapeX(r, cyl);
  if (a == 2) return new btCapsuleShapeZ(r, cyl);
  return new btCapsuleShape(r, cyl);
}

Vector3 CapsuleCollider::LocalExtents() const {
  Vector3 e(radius_);
  e[direction_] = std::max(radius_, height_ * 0.5f);
  return e;
}

bool CapsuleCollider::ContainsLocal(const Vector3& p) const {
  const float half = std::max(0.0f, height_ * 0.5f - radius_);
  Vector3 q = p;
  q[direction_] = std::clamp(p[direction_], -half, half);
  const Vector3 d = p - q;
  return glm::dot(d, d) < radius_ * radius_;
}

}  // namespace tv
