#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/MathTypes.h"

namespace tv {

class NavMesh;
class NavMeshSurface;

// The baked surfaces of the loaded scenes, for agents to find the mesh under them.
class NavMeshWorld : public WorldService {
 public:
  // A registry of surfaces with no step of its own; it sits in the frame's last phase.
  static constexpr FramePhase kPhase = FramePhase::EndOfFrame;
  static constexpr int kOrder = 50;
  void Add(NavMeshSurface* s);
  void Remove(NavMeshSurface* s);
  // The first baked surface with a point within `reach` of p (horizontally), and that point.
  NavMeshSurface* SurfaceAt(const Vector3& p, float reach, Vector3* onMesh = nullptr);
  // Seconds the agents have spent so far finding and walking their paths (frame benchmarks).
  double agentSeconds = 0;

 private:
  std::vector<Ref<NavMeshSurface>> surfaces_;
};

}  // namespace tv
