#pragma once
#include "engine/core/Component.h"

namespace tv {

// A launch: shifts the car's centre-of-mass marker to FFPos for two seconds, then eases it back.
// Positions are the marker's local positions under the car.
class FFStart : public MonoBehaviour {
  TV_CLASS(FFStart, MonoBehaviour)
 public:
  static void Reflect(Reflector<FFStart>& r);

  Ref<Transform> COM;
  Vector3 DefaultPos{0, 0, 0};
  Vector3 FFPos{0, 0, 0};
  bool FFStartEnable = true;
  bool startLerping = false;
  bool startReturnLerping = false;
  float speed = 0.2f;
  float startTime = 0;  // real seconds since start-up
  float journeyLength = 0;

  void Update() override;

  void InitFF();
  void ReturnDefaultCOM();
};

}  // namespace tv
