// The Bullet shapes of the engine's colliders, kept on the Bullet side of the bridge so that no
// public physics header names a Bullet type.
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SphereCollider.h"

namespace tv::physics_detail {
namespace {

// The shape owns its triangles: the tree over them is built by the shape's constructor.
struct OwnedMeshShape : btBvhTriangleMeshShape {
  explicit OwnedMeshShape(btTriangleMesh* m) : btBvhTriangleMeshShape(m, true, true), mesh(m) {}
  ~OwnedMeshShape() override { delete mesh; }
  btTriangleMesh* mesh;
};

btCollisionShape* Box(const BoxCollider& b, const Vector3& scale) {
  const Vector3 h = glm::max(b.size() * glm::abs(scale) * 0.5f, Vector3(0.001f));
  return new btBoxShape(btVector3(h.x, h.y, h.z));
}

btCollisionShape* Sphere(const SphereCollider& sc, const Vector3& scale) {
  const Vector3 s = glm::abs(scale);
  const float k = std::max(s.x, std::max(s.y, s.z));
  return new btSphereShape(std::max(0.001f, sc.radius() * k));
}

btCollisionShape* Capsule(const CapsuleCollider& c, const Vector3& scale) {
  const Vector3 s = glm::abs(scale);
  const int a = c.direction();
  const float along = s[a];
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  const float r = std::max(0.001f, c.radius() * across);
  const float cyl = std::max(0.0f, c.height() * along - 2 * r);
  if (a == 0) return new btCapsuleShapeX(r, cyl);
  if (a == 2) return new btCapsuleShapeZ(r, cyl);
  return new btCapsuleShape(r, cyl);
}

btCollisionShape* Mesh(const MeshCollider& m, const Vector3& scale) {
  const auto& idx = m.indices();
  const auto& v = m.vertices();
  if (idx.empty()) return new btEmptyShape();
  auto* mesh = new btTriangleMesh(true, false);
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vector3 a = v[static_cast<size_t>(idx[i])] * scale;
    const Vector3 b = v[static_cast<size_t>(idx[i + 1])] * scale;
    const Vector3 c = v[static_cast<size_t>(idx[i + 2])] * scale;
    mesh->addTriangle(ToBt(a), ToBt(b), ToBt(c), false);
  }
  return new OwnedMeshShape(mesh);
}

}  // namespace

btCollisionShape* MakeBulletShape(const Collider& c, const Vector3& scale) {
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return Box(*b, scale);
  if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return Sphere(*s, scale);
  if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) return Capsule(*k, scale);
  if (auto* m = dynamic_cast<const MeshCollider*>(&c)) return Mesh(*m, scale);
  return new btEmptyShape();  // a collider kind without a shape collides with nothing
}

}  // namespace tv::physics_detail
