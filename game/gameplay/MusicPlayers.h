#pragma once
#include <random>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace tv {

class AudioSource;

// The background music for the whole run: one player, kept across scene loads, that picks a
// track at random whenever the last one has ended.
class MusicPlayers : public MonoBehaviour {
  TV_CLASS(MusicPlayers, MonoBehaviour)
 public:
  static void Reflect(Reflector<MusicPlayers>& r);
  static inline Ref<MusicPlayers> instance;

  std::vector<Ref<AudioClip>> Music;
  Ref<AudioSource> source;
  Ref<AudioClip> CheckPoint;
  Ref<AudioSource> CheckPointSounrce;

  void Awake() override;
  void Start() override;
  void Update() override;
  void PlayCheckPointSOund();

 private:
  std::minstd_rand shuffle_{20261224};
};

}  // namespace tv
