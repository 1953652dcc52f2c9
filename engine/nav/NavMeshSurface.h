#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace tv {

// Bakes the navigation mesh of its scene when the scene starts, from the scene's static solid
// colliders (no rigid body, not triggers) on the layers of `layerMask`: boxes, meshes, and the
// boxes round spheres and capsules. Agents of the scene walk on it. Baking at load keeps the mesh
// in step with the scene file by construction; a town of a few hundred colliders bakes in
// milliseconds. A zero `size` bakes round all the geometry, else the box at `center`.
class NavMeshSurface : public MonoBehaviour {
  TV_CLASS(NavMeshSurface, MonoBehaviour)
 public:
  static void Reflect(Reflector<NavMeshSurface>& r);

  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  int layerMask = ~0;
  Vector3 center{0, 0, 0};
  Vector3 size{0, 0, 0};

  // Bakes again from the scene as it is now (after content moved walls or roads).
  void BuildNavMesh();
  const NavMesh* navMesh() const { return mesh_ && !mesh_->empty() ? mesh_.get() : nullptr; }
  int polygonCount() const { return mesh_ ? mesh_->polygonCount() : 0; }

  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<NavMesh> mesh_;
};

}  // namespace tv
