#pragma once
#include <memory>
#include <vector>

#include "engine/math/MathTypes.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace tv {

// How a mesh is baked: the walking agent's size and the voxel grid it is measured on.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.3f;        // m, horizontal voxel size
  float cellHeight = 0.2f;      // m, vertical voxel size
  // Bake only inside this box (a town on a huge ground plane); else around all the geometry.
  bool useBounds = false;
  Vector3 boundsMin{0, 0, 0};
  Vector3 boundsMax{0, 0, 0};
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners;  // start first; the last is where the path ends
};

// A walkable surface baked from triangles (Recast) and searched for paths (Detour). Walkable are
// the upward faces no steeper than the slope limit with room for the agent above them, shrunk by
// the agent's radius away from walls and edges.
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Triangles three indices each, in world space. False (and one log line) when nothing walkable
  // came out or the input was unusable; the mesh is then empty.
  bool Build(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
             const std::vector<int>& indices);
  bool empty() const { return mesh_ == nullptr; }
  const NavMeshBuildSettings& settings() const { return settings_; }
  int polygonCount() const { return polys_; }

  // The nearest point of the mesh within `maxDistance` (horizontally) and the agent's height of p.
  bool SamplePosition(const Vector3& p, float maxDistance, Vector3& onMesh) const;
  // A path of straight legs from `from` to `to`. A destination off the mesh, or on a part that
  // cannot be reached, gives a partial path to the nearest reachable point: the path ends there.
  NavMeshPath CalculatePath(const Vector3& from, const Vector3& to) const;
  // Slides from `from` towards `to` along the surface, stopping at edges; gives the point reached
  // with the surface's height under it.
  Vector3 MoveAlongSurface(const Vector3& from, const Vector3& to) const;

 private:
  bool Nearest(const Vector3& p, const Vector3& halfExtents, unsigned int& ref, Vector3& pt) const;
  NavMeshBuildSettings settings_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  int polys_ = 0;
};

}  // namespace tv
