#pragma once
#include "engine/core/Component.h"

namespace tv {

// Keeps a decoration turning about its own X axis.
class WheelSpin : public MonoBehaviour {
  TV_CLASS(WheelSpin, MonoBehaviour)
 public:
  static void Reflect(Reflector<WheelSpin>& r);

  float SpinSpeed = 200;  // degrees per second

  void Update() override;
};

}  // namespace tv
