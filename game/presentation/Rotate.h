#pragma once
#include "engine/core/Component.h"

namespace tv {

// Turns its object about the world vertical at 100 degrees a second, keeping the X and Z angles
// it started with.
class Rotate : public MonoBehaviour {
  TV_CLASS(Rotate, MonoBehaviour)
 public:
  static void Reflect(Reflector<Rotate>& r) { TV_FIELD(r, angle); }
  Vector3 angle{0, 0, 0};
  void Start() override;
  void Update() override;
};

}  // namespace tv
