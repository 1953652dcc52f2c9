/*
 * Holds the master volume and the pause switch in one static struct behind the class's static
 * accessors, and registers a reset that restores the defaults.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"

namespace tv {

namespace {
struct State {
  float volume = 1.0f;
  bool pause = false;
};
State& S() {
  static State s;
  return s;
}
const bool kReset = (RegisterStaticReset("AudioListener", [] { S() = State{}; }), true);
}  // namespace

float AudioListener::volume() { return S().volume; }
void AudioListener::SetVolume(float v) {
  (void)kReset;
  // NaN is caught first, since clamp would pass it through.
  S().volume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
bool AudioListener::pause() { return S().pause; }
void AudioListener::SetPause(bool p) { S().pause = p; }

}  // namespace tv
