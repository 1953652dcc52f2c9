#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class AudioSource;

// The background-music player, one per application. Only its audio source for now: gameplay
// mutes it and puts its pitch back; the track shuffle comes with the mode screen.
class MusicPlayers : public MonoBehaviour {
  TV_CLASS(MusicPlayers, MonoBehaviour)
 public:
  static void Reflect(Reflector<MusicPlayers>& r);
  static inline Ref<MusicPlayers> instance;

  Ref<AudioSource> source;

  void Awake() override;
  void Start() override;
};

}  // namespace tv
