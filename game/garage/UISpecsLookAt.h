#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tv {

// Keeps the car's stats panel turned towards the main camera.
class UISpecsLookAt : public MonoBehaviour {
  TV_CLASS(UISpecsLookAt, MonoBehaviour)
 public:
  static void Reflect(Reflector<UISpecsLookAt>&) {}
  void Update() override;
};

}  // namespace tv
