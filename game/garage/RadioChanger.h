#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tv {

// A radio's settings as the scene holds them; no behaviour reads them.
class RadioChanger : public MonoBehaviour {
  TV_CLASS(RadioChanger, MonoBehaviour)
 public:
  static void Reflect(Reflector<RadioChanger>& r);

  Ref<GameObject> MusicOn;
  Ref<GameObject> MusicOff;
  bool MusicLoop = true;
  std::string key;
  int defaultTrack = 0;
  std::vector<Ref<AudioClip>> audios;
  float thisPitch = 1.0f;
};

}  // namespace tv
