#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"

namespace tv {

// The turntable: a drag across the screen turns the car stand.
class OrbitGarage : public MonoBehaviour, public IDragHandler {
  TV_CLASS(OrbitGarage, MonoBehaviour)
 public:
  static void Reflect(Reflector<OrbitGarage>& r);

  float orbitX = 0.0f;
  float orbitY = 0.0f;
  float orbitXSpeed = 7.5f;
  float orbitYSpeed = 5.0f;
  float minOrbitY = -20.0f;
  float maxOrbitY = 80.0f;
  // What turns: this object unless set. The drag is caught by a screen-wide panel, which must
  // not turn itself.
  Ref<Transform> turnTarget;

  void OnDrag(PointerEventData& e) override;
  void LateUpdate() override;
};

}  // namespace tv
