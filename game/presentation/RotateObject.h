#pragma once
#include "engine/core/Component.h"

namespace tv {

// Spins its object about its own Y axis.
class RotateObject : public MonoBehaviour {
  TV_CLASS(RotateObject, MonoBehaviour)
 public:
  static void Reflect(Reflector<RotateObject>& r) {
    TV_FIELD(r, speed);
    TV_FIELD(r, currentTime);
  }
  float speed = 10;
  float currentTime = 0;  // kept for the scenes; nothing reads it
  void Update() override;
};

}  // namespace tv
