#pragma once
#include "engine/core/Component.h"

namespace tv {

// The crash sensor: every collision of its object is one crash for the health bar. It filters
// nothing, so the scene puts it on a collider that only walls, poles and traffic can touch.
class CollisionDetectionToughness : public MonoBehaviour {
  TV_CLASS(CollisionDetectionToughness, MonoBehaviour)
 public:
  static void Reflect(Reflector<CollisionDetectionToughness>& r);

  void OnCollisionEnter(const Collision& c) override;
};

}  // namespace tv
