#pragma once
#include "engine/core/Component.h"

namespace tv {

// A road-side pick-up: the player car touching it opens the offer of its kind and removes it.
class Collectables : public MonoBehaviour {
  TV_CLASS(Collectables, MonoBehaviour)
 public:
  static void Reflect(Reflector<Collectables>& r);

  bool fuel = false;
  bool coin = false;
  bool Nos = false;

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace tv
