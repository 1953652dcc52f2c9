#include "game/gameplay/MusicPlayers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace tv {

void MusicPlayers::Reflect(Reflector<MusicPlayers>& r) { TV_FIELD(r, source); }

void MusicPlayers::Awake() { ClaimInstance(instance, this, InstancePolicy::FirstWins); }

void MusicPlayers::Start() {
  if (instance.get() == this) DontDestroyOnLoad(gameObject);
}

}  // namespace tv
