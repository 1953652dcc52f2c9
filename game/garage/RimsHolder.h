#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace tv {

// The garage's rim catalogue; the rims screen mounts copies of these on the displayed car.
class RimsHolder : public MonoBehaviour {
  TV_CLASS(RimsHolder, MonoBehaviour)
 public:
  static void Reflect(Reflector<RimsHolder>& r);

  std::vector<PrefabRef> Rims;
};

}  // namespace tv
