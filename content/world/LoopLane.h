#pragma once
#include "engine/core/Component.h"

namespace tv {

// The loop's lane: past half of a wheel's travel it pushes back like a bump stop. A car's springs
// carry under four times its weight; round the loop, and most of all on full throttle (which gains
// speed up the climb), a car is pressed harder, and without the stop it would sink through the
// lane, which only the wheels ride.
class LoopLane : public MonoBehaviour {
  TV_CLASS(LoopLane, MonoBehaviour)
 public:
  static void Reflect(Reflector<LoopLane>& r);

  // The stop takes over from half the travel, softly: one that waits for the last quarter and
  // then pushes hard lets a car bottom its front springs on the way down, pitch, lift its rear
  // and trip.
  float stiffness = 1000;  // the whole car's, per kilogram, per metre into the stop
  float damping = 45;      // per kilogram, per m/s
  float engage = 0.5f;     // the share of the wheel's travel the stop spans, up to the spring's end

  void FixedUpdate() override;
};

}  // namespace tv
