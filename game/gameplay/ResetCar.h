#pragma once
#include "engine/core/Component.h"

namespace tv {

class Button;
class CarController;

// The reset button: shown while the car has (nearly) stopped after passing a ring, it puts the
// car back at the last ring passed.
class ResetCar : public MonoBehaviour {
  TV_CLASS(ResetCar, MonoBehaviour)
 public:
  static void Reflect(Reflector<ResetCar>& r);

  Ref<CarController> car;
  Ref<Button> button;

  void Update() override;
  // What the car's reset does while a ring chain runs.
  static void ResetToLastRing(CarController* car);

 private:
  void Wire();
};

}  // namespace tv
