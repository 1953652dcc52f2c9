#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace tv {

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
  r.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetSize(const Vector3& s) {
  size_ = glm::abs(s);
  MarkDirty();
}

btCollisionShape* BoxCollider::MakeShape(const Vector3& scale) const {
  const Vector3 h = glm::max(size_ * glm::abs(scale) * 0.5f, Vector3(0.001f));
  return new btBoxShape(btVector3(h.x, h.y, h.z));
}

bool BoxCollider::ContainsLocal(const Vector3& p) const {
  const Vector3 h = size_ * 0.5f;
  return std::abs(p.x) < h.x && std::abs(p.y) < h.y && std::abs(p.z) < h.z;
}

}  // namespace tv
