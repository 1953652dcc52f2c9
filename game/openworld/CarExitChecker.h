#pragma once
#include "engine/core/Component.h"

namespace tv {

// On a car's exit spot: the leave-car button cannot be pressed while an obstacle ("Getdamge" or
// "Hurdle") stands there. An obstacle still there re-blocks it at the next physics step, even
// after another one has left.
class CarExitChecker : public MonoBehaviour {
  TV_CLASS(CarExitChecker, MonoBehaviour)
 public:
  static void Reflect(Reflector<CarExitChecker>& r);

  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

 private:
  static void SetExitPressable(Collider* other, bool pressable);
};

}  // namespace tv
