#pragma once
#include "engine/core/Component.h"

namespace tv {

class Collider;

// One ring of the chain: driving through it hides it and shows the next (two with `aho`).
class ringactive : public MonoBehaviour {
  TV_CLASS(ringactive, MonoBehaviour)
 public:
  static void Reflect(Reflector<ringactive>& r) { TV_FIELD(r, aho); }
  bool aho = false;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace tv
