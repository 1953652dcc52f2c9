#pragma once
#include "engine/core/Component.h"

namespace tv {

class SpriteRenderer;

// A light dot on the wheel's rim; the scene's animation drives it.
class DotLight : public MonoBehaviour {
  TV_CLASS(DotLight, MonoBehaviour)
 public:
  static void Reflect(Reflector<DotLight>& r);

  Ref<SpriteRenderer> spRend;
};

}  // namespace tv
