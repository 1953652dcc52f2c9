#pragma once
#include "engine/core/Component.h"

namespace tv {

// The ears of the scene, and the global audio switches: master volume and pause. While paused,
// sources hold their place (unless they ignore the pause) and resume when it is lifted.
class AudioListener : public Behaviour {
  TV_CLASS(AudioListener, Behaviour)
 public:
  static void Reflect(Reflector<AudioListener>&) {}

  static float volume();
  static void SetVolume(float v);  // clamped to 0..1
  static bool pause();
  static void SetPause(bool p);
};

}  // namespace tv
