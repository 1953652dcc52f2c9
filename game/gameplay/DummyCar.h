#pragma once
#include "engine/core/Component.h"

namespace tv {

// A parked copy of a car: walking into its trigger offers the enter-car button and names this
// car as the one to drive.
class DummyCar : public MonoBehaviour {
  TV_CLASS(DummyCar, MonoBehaviour)
 public:
  static void Reflect(Reflector<DummyCar>& r);

  Ref<GameObject> EnterCarButton;
  int carIndex = 0;

  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace tv
