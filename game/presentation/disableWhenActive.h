#pragma once
#include "engine/core/Component.h"

namespace tv {

class GameObject;

// A one-shot effect cleaner: each time it is shown, its particles go 1 s later.
class disableWhenActive : public MonoBehaviour {
  TV_CLASS(disableWhenActive, MonoBehaviour)
 public:
  static void Reflect(Reflector<disableWhenActive>& r) { TV_FIELD(r, particles); }
  Ref<GameObject> particles;
  void OnEnable() override;
};

}  // namespace tv
