#include "game/monetisation/GamecenterManager.h"

#include "engine/core/World.h"

namespace tv {

void GamecenterManager::Reflect(Reflector<GamecenterManager>& r) {
  TV_OP(r, AuthenticateUser);
  TV_OP(r, InitRateUs);
  TV_OP(r, ShowLeaderboard);
  TV_OP(r, PostScoreOnLeaderboard);
}

// It has nothing to run, so its object goes to sleep at once; the operations still answer.
void GamecenterManager::Awake() {
  gameObject->SetActive(false);
  ClaimInstance(Instance, this, InstancePolicy::FirstWins);
}

}  // namespace tv
