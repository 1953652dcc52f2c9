#pragma once
#include "engine/core/Component.h"

namespace tv {

// The loop's lane: past the last quarter of a wheel's travel it pushes back like a stiff bump
// stop. A car's springs carry under four times its weight; round the loop, and most of all on
// full throttle (which gains speed up the climb), a car is pressed harder, and without the stop
// it would sink through the lane, which only the wheels ride.
class LoopLane : public MonoBehaviour {
  TV_CLASS(LoopLane, MonoBehaviour)
 public:
  static void Reflect(Reflector<LoopLane>& r);

  float stiffness = 2000;  // the whole car's, per kilogram, per metre into the stop
  float damping = 50;      // per kilogram, per m/s

  void FixedUpdate() override;
};

}  // namespace tv
