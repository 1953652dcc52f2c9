#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace tv {

// A static triangle mesh (ground, roads, buildings). It never moves with a dynamic body; on one it
// is ignored with a logged error. Rays hit both faces of a triangle.
class MeshCollider : public Collider {
  TV_CLASS(MeshCollider, Collider)
 public:
  static void Reflect(Reflector<MeshCollider>& r);
  ~MeshCollider() override;

  // Indices three per triangle; triangles naming a missing vertex are dropped with one log line.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  Vector3 LocalExtents() const override { return localExtents_; }
  Vector3 LocalBoundsCenter() const override { return localCenter_; }
  bool ContainsLocal(const Vector3&) const override { return false; }
  bool staticOnly() const override { return true; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
  Vector3 localCenter_{0, 0, 0};
  Vector3 localExtents_{0, 0, 0};
};

}  // namespace tv
