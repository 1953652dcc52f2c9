#pragma once
#include "engine/core/Component.h"

namespace tv {

// Drifts its object at a constant world velocity (clouds, boats, a passing plane).
class Movement : public MonoBehaviour {
  TV_CLASS(Movement, MonoBehaviour)
 public:
  static void Reflect(Reflector<Movement>& r);

  Vector3 movementVector{0, 0, 0};  // world units per second

  void Update() override;
};

}  // namespace tv
