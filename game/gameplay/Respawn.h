#pragma once
#include "engine/core/Component.h"

namespace tv {

class CarController;
class Collider;
class Transform;

// Puts the car that touches it back on a spawn point, stopped.
class Respawn : public MonoBehaviour {
  TV_CLASS(Respawn, MonoBehaviour)
 public:
  static void Reflect(Reflector<Respawn>& r);
  Ref<Transform> Ps;
  Ref<CarController> Player;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace tv
