#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

// The gameplay scene's catalogue of drivable cars, in the garage's order: only the index
// crosses scenes. Sits on the gameplay controller's object.
class CarsHolder : public MonoBehaviour {
  TV_CLASS(CarsHolder, MonoBehaviour)
 public:
  static void Reflect(Reflector<CarsHolder>& r);

  std::vector<PrefabRef> cars;
};

}  // namespace tv
