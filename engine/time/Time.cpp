#include "engine/time/Time.h"

namespace tv {

void Time::Reset() {
  timeScale = 1.0f;
  deltaTime = 0.0f;
  unscaledDeltaTime = 0.0f;
  fixedDeltaTime = 0.02f;
  time = 0.0;
  unscaledTime = 0.0;
  realtimeSinceStartup = 0.0;
  frameCount = 0;
  maximumDeltaTime = 1.0f / 3.0f;
}

}  // namespace tv
