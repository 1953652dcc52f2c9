#pragma once
#include "engine/core/Component.h"

namespace tv {

// The world point the garage's showcase camera looks at for this car part.
class TargetValues : public MonoBehaviour {
  TV_CLASS(TargetValues, MonoBehaviour)
 public:
  static void Reflect(Reflector<TargetValues>& r) { TV_FIELD(r, tempPos); }
  Vector3 tempPos{0, 0, 0};
};

}  // namespace tv
