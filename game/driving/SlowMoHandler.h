#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

// A plain slow-motion moment for any fast pass: the camera flies to one of the "SlowMoCam"
// points for 0.2 s of game time (2 s of real time at a tenth of the speed). No score change.
class SlowMoHandler : public MonoBehaviour {
  TV_CLASS(SlowMoHandler, MonoBehaviour)
 public:
  static void Reflect(Reflector<SlowMoHandler>& r);

  Ref<GameObject> PlayerCar;
  Ref<GameObject> followCam;
  std::vector<Ref<GameObject>> SlowMoCams;
  int RandomPick = 0;
  bool isStartLerping = false;
  float speed = 0.5f;
  float startTime = 0;
  float journeyLength = 0;

  void OnTriggerEnter(Collider* other) override;
  void Update() override;

  void ReturnFromSlowMo();
};

}  // namespace tv
