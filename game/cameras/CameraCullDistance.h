#pragma once
#include "engine/core/Component.h"

namespace tv {

// Per-layer draw distances of its camera: layer 12 at 200 m, layer 13 at 150 m, the rest at
// the far plane.
class CameraCullDistance : public MonoBehaviour {
  TV_CLASS(CameraCullDistance, MonoBehaviour)
 public:
  static void Reflect(Reflector<CameraCullDistance>&) {}
  void Start() override;
};

}  // namespace tv
