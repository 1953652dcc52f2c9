#pragma once
#include "engine/core/Component.h"

namespace tv {

class Transform;

// A ring marker that grows and rises as the player gets farther from it.
class CheckpointScaler : public MonoBehaviour {
  TV_CLASS(CheckpointScaler, MonoBehaviour)
 public:
  static void Reflect(Reflector<CheckpointScaler>& r);

  float minDistance = 1, maxDistance = 10;
  float minScale = 0.5f, maxScale = 2;
  float minYPosition = 0, maxYPosition = 5;
  Ref<Transform> target;

  void Update() override;
};

}  // namespace tv
