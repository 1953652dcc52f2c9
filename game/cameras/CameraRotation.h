#pragma once
#include "engine/core/Component.h"

namespace tv {

class Transform;

// Follows a target's position smoothly.
class CameraRotation : public MonoBehaviour {
  TV_CLASS(CameraRotation, MonoBehaviour)
 public:
  static void Reflect(Reflector<CameraRotation>& r);

  Ref<Transform> target;
  float speed = 5;

  void LateUpdate() override;
};

}  // namespace tv
