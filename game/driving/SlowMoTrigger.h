#pragma once
#include "engine/core/Component.h"

namespace tv {

// A drift slow-motion moment: a fast drifting pass slows the game to a tenth for 0.3 s of real
// time while the camera flies to a point, and coming out still at drift speed raises the
// multiplier.
class SlowMoTrigger : public MonoBehaviour {
  TV_CLASS(SlowMoTrigger, MonoBehaviour)
 public:
  static void Reflect(Reflector<SlowMoTrigger>& r);

  Ref<GameObject> PlayerCar;
  Ref<GameObject> followCam;
  Ref<GameObject> slowMoo;
  int RandomPick = 0;
  bool isStartLerping = false;
  float speed = 0.5f;
  float startTime = 0;      // real seconds since start-up
  float journeyLength = 0;  // metres

  void OnTriggerEnter(Collider* other) override;
  void Update() override;

  Routine ReturnFromSlowMo();
  Routine delay();
};

}  // namespace tv
