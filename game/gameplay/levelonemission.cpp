#include "game/gameplay/levelonemission.h"

#include "engine/core/GameObject.h"

namespace tv {

void levelonemission::Reflect(Reflector<levelonemission>& r) {
  TV_FIELD(r, rings);
  TV_FIELD(r, x);
  TV_OP(r, activenextchkpoint);
}

// The level being played is the one whose chain woke last.
void levelonemission::Awake() { ClaimInstance(instance, this, InstancePolicy::NewestWins); }

void levelonemission::activenextchkpoint() {
  if (x < 0 || x >= static_cast<int>(rings.size())) return;
  if (GameObject* ring = rings[static_cast<size_t>(x)].get()) ring->SetActive(true);
}

}  // namespace tv
