#pragma once
#include "engine/core/Component.h"

namespace tv {

class Collider;
class GameObject;

// Water: a car that drives in fails the run a second later.
class waterfails : public MonoBehaviour {
  TV_CLASS(waterfails, MonoBehaviour)
 public:
  static void Reflect(Reflector<waterfails>& r);
  Ref<GameObject> failPanel;
  void OnTriggerEnter(Collider* other) override;
  void Drowned();
};

}  // namespace tv
