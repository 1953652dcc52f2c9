#include "game/gameplay/MusicPlayers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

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

// Consecutive picks may repeat the same track. The player's own generator picks them, so when a
// track happens to end never changes the game's random draws (traffic, offers, replays).
void MusicPlayers::Update() {
  if (!source || source->isPlaying() || Music.empty()) return;
  const int pick = static_cast<int>(shuffle_() % Music.size());
  if (AudioClip* clip = Music[static_cast<size_t>(pick)].get()) source->PlayOneShot(clip);
}

void MusicPlayers::PlayCheckPointSOund() {
  if (CheckPointSounrce && CheckPoint) CheckPointSounrce->PlayOneShot(CheckPoint.get());
}

}  // namespace tv
