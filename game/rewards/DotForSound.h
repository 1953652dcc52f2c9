#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"

namespace tv {

class SpriteRenderer;

// A peg on the wheel's rim: ticks when it strikes the pointer.
class DotForSound : public MonoBehaviour, public IContact2DHandler {
  TV_CLASS(DotForSound, MonoBehaviour)
 public:
  static void Reflect(Reflector<DotForSound>& r);

  Ref<SpriteRenderer> pointSprite;

  void Awake() override;
  void OnCollisionEnter2D(Collider2D* other) override;
};

}  // namespace tv
