/*
 * Ties a collider's lifetime and settings to the physics world, and converts between its local
 * shape and world space. Enabling registers the collider, disabling or destroying it removes it,
 * and a changed setting goes through MarkDirty. The world-space queries place and scale the shape
 * here and leave its form to the virtual methods of the concrete collider.
 */
#include "engine/physics/Collider.h"
#include "engine/io/ValueGuard.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace tv {

void Collider::Reflect(Reflector<Collider>& r) {
  r.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger);
  r.Property("center", &Collider::center, &Collider::SetCenter);
  r.Property("friction", &Collider::friction, &Collider::SetFriction);
  r.Property("bounciness", &Collider::bounciness, &Collider::SetBounciness);
}

Collider::~Collider() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider::MarkDirty() {
  // A disabled collider reports nothing; OnEnable adds it to the world with the values it has by
  // then.
  if (!isActiveAndEnabled()) return;
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->ColliderChanged(this);
}

void Collider::SetIsTrigger(bool t) {
  if (t == isTrigger_) return;
  isTrigger_ = t;
  MarkDirty();
}
void Collider::SetFriction(float f) {
  if (!ValueGuard::Accept("Collider friction", f, -1e6, 1e6)) return;
  // Clamped before the comparison, so a negative value on a collider already at 0 counts as no
  // change.
  f = f < 0 ? 0 : f;
  if (f == friction_) return;  // same value: no rebuild of the shape or its body
  friction_ = f;
  MarkDirty();
}
void Collider::SetBounciness(float b) {
  if (!ValueGuard::Accept("Collider bounciness", b, -1e6, 1e6)) return;
  b = b < 0 ? 0 : (b > 1 ? 1 : b);
  if (b == bounciness_) return;
  bounciness_ = b;
  MarkDirty();
}
void Collider::SetCenter(const Vector3& c) {
  if (!ValueGuard::Accept("Collider center", c, 1e6)) return;
  if (c == center_) return;
  center_ = c;
  MarkDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object and goes up, so the nearest body wins.
  for (GameObject* g = gameObject; g; g = g->parentObject())
    if (Rigidbody* rb = g->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  const Vector3 s = transform->lossyScale();
  const Vector3 e = LocalExtents() * glm::abs(s);
  const Quaternion q = transform->rotation();
  // The signed scale is used here so that a mirrored object mirrors its offset too, while the
  // extents above need absolute values to stay positive.
  const Vector3 c = transform->position() + q * (s * (center_ + LocalBoundsCenter()));
  // Extents of a rotated box: sum of the absolute rotated axes.
  const glm::mat3 m = glm::mat3_cast(q);
  Vector3 ext(0);
  // For half-sizes of 1 turned 45 degrees about y, x becomes 0.707 + 0.707 = 1.414.
  for (int i = 0; i < 3; ++i) ext += glm::abs(m[i]) * e[i];
  return Bounds(c, ext * 2.0f);
}

bool Collider::ContainsPoint(const Vector3& worldPoint) const {
  const Vector3 s = transform->lossyScale();
  // A flattened object has no inside, and the division below would be by zero.
  if (s.x == 0 || s.y == 0 || s.z == 0) return false;
  const Vector3 local =
      glm::inverse(transform->rotation()) * (worldPoint - transform->position()) / s;
  return ContainsLocal(local - center_);
}

}  // namespace tv
