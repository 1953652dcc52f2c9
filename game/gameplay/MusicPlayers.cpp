#include "game/gameplay/MusicPlayers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/io/Random.h"

namespace tv {

void MusicPlayers::Reflect(Reflector<MusicPlayers>& r) {
  TV_FIELD(r, Music);
  TV_FIELD(r, source);
  TV_FIELD(r, CheckPoint);
  TV_FIELD(r, CheckPointSounrce);
  TV_OP(r, PlayCheckPointSOund);
}

void MusicPlayers::Awake() { ClaimInstance(instance, this, InstancePolicy::FirstWins); }

void MusicPlayers::Start() {
  if (instance.get() == this) DontDestroyOnLoad(gameObject);
}

// Consecutive picks may repeat the same track.
void MusicPlayers::Update() {
  if (!source || source->isPlaying() || Music.empty()) return;
  const int pick = Random::Range(0, static_cast<int>(Music.size()));
  if (AudioClip* clip = Music[static_cast<size_t>(pick)].get()) source->PlayOneShot(clip);
}

void MusicPlayers::PlayCheckPointSOund() {
  if (CheckPointSounrce && CheckPoint) CheckPointSounrce->PlayOneShot(CheckPoint.get());
}

}  // namespace tv
