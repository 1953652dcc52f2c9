/*
 * Moves the COM marker in two phases, each driven by a flag that Update reads every frame. InitFF
 * starts the outward phase and records the start time and path length, and the delayed
 * ReturnDefaultCOM switches to the way back.
 */
#include "game/driving/FFStart.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace tv {

void FFStart::Reflect(Reflector<FFStart>& r) {
  TV_FIELD(r, COM);
  TV_FIELD(r, DefaultPos);
  TV_FIELD(r, FFPos);
  TV_FIELD(r, FFStartEnable);
  TV_FIELD(r, startLerping);
  TV_FIELD(r, startReturnLerping);
  TV_FIELD(r, speed);
  TV_FIELD(r, startTime);
  TV_FIELD(r, journeyLength);
  TV_OP(r, InitFF);
  TV_OP(r, ReturnDefaultCOM);
}

void FFStart::InitFF() {
  FFStartEnable = false;
  startLerping = true;
  startTime = static_cast<float>(Time::realtimeSinceStartup);
  journeyLength = Distance(FFPos, DefaultPos);
  // The delay runs on game time while startTime is real time, so slow motion lengthens the outward
  // phase.
  Invoke("ReturnDefaultCOM", 2);
}

void FFStart::ReturnDefaultCOM() {
  FFStartEnable = false;
  startLerping = false;
  startReturnLerping = true;
}

void FFStart::Update() {
  Transform* com = COM.get();
  if (!com) return;
  if (startLerping) {
    const float f = std::clamp(2 * Time::deltaTime, 0.0f, 1.0f);
    const Vector3 p = com->localPosition();
    // Each frame closes a share of the remaining gap, 4% at 0.02 s a frame, so the marker slows as
    // it nears FFPos.
    com->SetLocalPosition(p + (FFPos - p) * f);
  }
  if (startReturnLerping) {
    // Counted from InitFF, so the return starts part of the way along. Two equal positions
    // leave nothing to travel.
    float f = 1;
    if (journeyLength > 0)
      f = std::clamp(
          (static_cast<float>(Time::realtimeSinceStartup) - startTime) * speed / journeyLength,
          0.0f, 1.0f);
    // With speed 0.2 and a journey of 1, f is already 0.4 two seconds after InitFF and reaches 1
    // after five.
    com->SetLocalPosition(FFPos + (DefaultPos - FFPos) * f);
  }
}

}  // namespace tv
