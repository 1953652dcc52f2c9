#pragma once
#include "engine/core/Component.h"

namespace tv {

class Transform;

// Turns the showcase camera towards the look point of the chosen car part.
class SmoothFollow : public MonoBehaviour {
  TV_CLASS(SmoothFollow, MonoBehaviour)
 public:
  static void Reflect(Reflector<SmoothFollow>& r);

  Ref<Transform> newTarget;
  float rotationSpeed = 5;
  Ref<Transform> mainTarget;  // kept for the scenes; no behaviour reads it
  float moveSpeed = 5;

  void Update() override;
};

}  // namespace tv
