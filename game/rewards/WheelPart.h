#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"

namespace tv {

class TextMesh;

// One sector of the prize wheel. Its trigger passing the pointer makes it the selected sector.
class WheelPart : public MonoBehaviour, public IContact2DHandler {
  TV_CLASS(WheelPart, MonoBehaviour)
 public:
  static void Reflect(Reflector<WheelPart>& r);

  Ref<TextMesh> valueText;
  int myIndex = 0;

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace tv
