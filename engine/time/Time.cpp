/*
 * Copies the static clock values out to a TimeState and back.
 */
#include "engine/time/Time.h"

namespace tv {

TimeState Time::Capture() {
  // Filled by position, so the order must match TimeState's fields; two swapped floats would still
  // compile.
  return {timeScale,
          deltaTime,
          unscaledDeltaTime,
          fixedDeltaTime,
          time,
          unscaledTime,
          realtimeSinceStartup,
          frameCount,
          maximumDeltaTime};
}

void Time::Install(const TimeState& s) {
  timeScale = s.timeScale;
  deltaTime = s.deltaTime;
  unscaledDeltaTime = s.unscaledDeltaTime;
  fixedDeltaTime = s.fixedDeltaTime;
  time = s.time;
  unscaledTime = s.unscaledTime;
  realtimeSinceStartup = s.realtimeSinceStartup;
  frameCount = s.frameCount;
  maximumDeltaTime = s.maximumDeltaTime;
}

}  // namespace tv
