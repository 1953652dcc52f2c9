#pragma once
#include "engine/core/Component.h"

namespace tv {

// Keeps its object level with the player's car along world Z (at x = 0, y = 0), so the spawn
// holders under it travel with the player down a straight road.
class SpawnHoldersFollower : public MonoBehaviour {
  TV_CLASS(SpawnHoldersFollower, MonoBehaviour)
 public:
  static void Reflect(Reflector<SpawnHoldersFollower>& r);

  Vector3 assignedPos{0, 0, 0};

  void Update() override;
};

}  // namespace tv
