#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

class AudioSource;

// Mutes or unmutes every other sound of the scene (the car's own source stays as it is).
class CarAudioSourcesManager : public MonoBehaviour {
  TV_CLASS(CarAudioSourcesManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<CarAudioSourcesManager>& r);

  std::vector<Ref<AudioSource>> CarAudioSources;  // found at the last call

  void MuteUnmuteSounds(bool isMute);
};

}  // namespace tv
