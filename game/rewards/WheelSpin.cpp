/*
 * Turns the object by speed times frame time, so the rate is independent of frame rate.
 */
#include "game/rewards/WheelSpin.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace tv {

void WheelSpin::Reflect(Reflector<WheelSpin>& r) { TV_FIELD(r, SpinSpeed); }

void WheelSpin::Update() { transform->Rotate({SpinSpeed * Time::deltaTime, 0, 0}); }

}  // namespace tv
