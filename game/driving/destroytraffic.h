#pragma once
#include "engine/core/Component.h"

namespace tv {

// On a traffic car: rammed by the player, it brakes hard and is gone two seconds later.
class destroytraffic : public MonoBehaviour {
  TV_CLASS(destroytraffic, MonoBehaviour)
 public:
  static void Reflect(Reflector<destroytraffic>& r);

  void OnTriggerEnter(Collider* other) override;
  void destroy();
};

}  // namespace tv
