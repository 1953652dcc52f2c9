#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

// The camera points a drift slow-motion moment flies the camera to.
class slowmoObjects : public MonoBehaviour {
  TV_CLASS(slowmoObjects, MonoBehaviour)
 public:
  static void Reflect(Reflector<slowmoObjects>& r);

  std::vector<Ref<GameObject>> slowmo;
};

}  // namespace tv
