#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace tv {

class Transform;

// The garage's orbit camera round the displayed car. Drags turn it (unless DragOff is set, as
// the customization screen does to hold it still); left alone for `orbitResetDelay` seconds it
// eases back to its resting angles.
class CustomCamera : public MonoBehaviour {
  TV_CLASS(CustomCamera, MonoBehaviour)
 public:
  static void Reflect(Reflector<CustomCamera>& r);

  Ref<Transform> target;
  float distance = 6;
  float orbitX = 0;   // yaw, degrees
  float orbitY = 15;  // pitch, degrees
  float orbitXSpeed = 250;
  float orbitYSpeed = 120;
  float minPitch = 2, maxPitch = 60;
  float restX = 0, restY = 15;
  float orbitResetDelay = 4;
  float orbitResetTimer = 0;
  bool DragOff = false;

  void OnDrag(PointerEventData& e);
  void LateUpdate() override;
};

}  // namespace tv
