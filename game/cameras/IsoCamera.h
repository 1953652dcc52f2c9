#pragma once
#include "engine/core/Component.h"

namespace tv {

class GameObject;

// A top-down camera that closes the gap to its player in the ground plane.
class IsoCamera : public MonoBehaviour {
  TV_CLASS(IsoCamera, MonoBehaviour)
 public:
  static void Reflect(Reflector<IsoCamera>& r);

  Ref<GameObject> player;
  float offsetX = -5;
  float offsetZ = 0;
  float maximumDistance = 2;
  float playerVelocity = 10;
  float movementX = 0;
  float movementZ = 0;

  void Update() override;
};

}  // namespace tv
