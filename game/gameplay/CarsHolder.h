#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Value.h"

namespace tv {

// A scene's catalogue of car models, indexed by SharedObject.CarIndex. Every catalogue of the
// game lists the same models in the same order, so only the index crosses scenes.
class CarsHolder : public MonoBehaviour {
  TV_CLASS(CarsHolder, MonoBehaviour)
 public:
  static void Reflect(Reflector<CarsHolder>& r);

  std::vector<PrefabRef> cars;
};

}  // namespace tv
