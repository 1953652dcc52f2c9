#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

// A car model's intact and wrecked bodies, the wheels rims mount on, and the driver's exit spot.
class CarBodiesHolder : public MonoBehaviour {
  TV_CLASS(CarBodiesHolder, MonoBehaviour)
 public:
  static void Reflect(Reflector<CarBodiesHolder>& r);
  // The holder of the car that started last (the one the player drives).
  static inline Ref<CarBodiesHolder> instance;

  Ref<GameObject> NormalBody;
  Ref<GameObject> DamagedBody;
  std::vector<Ref<GameObject>> Wheels;
  Ref<GameObject> CarExitChecker;

  void Start() override;

  void SwitchFromNormalToDamaged();
  void SwitchFromDamagedToNormal();
};

}  // namespace tv
