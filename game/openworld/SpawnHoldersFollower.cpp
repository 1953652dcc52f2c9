/*
 * Copies the player car's z each frame; while there is no ScoreManager or car, the object stays
 * where it last was.
 */
#include "game/openworld/SpawnHoldersFollower.h"
#include "engine/core/GameObject.h"

#include "game/gameplay/ScoreManager.h"

namespace tv {

void SpawnHoldersFollower::Reflect(Reflector<SpawnHoldersFollower>& r) { TV_FIELD(r, assignedPos); }

void SpawnHoldersFollower::Update() {
  if (!ScoreManager::instance || !ScoreManager::instance->PlayerCar) return;
  assignedPos = Vector3(0, 0, ScoreManager::instance->PlayerCar->transform()->position().z);
  transform->SetPosition(assignedPos);
}

}  // namespace tv
