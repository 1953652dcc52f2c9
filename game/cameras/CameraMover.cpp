/*
 * Gives the agent the target's current position as its destination every frame, so a moving target
 * is followed.
 */
#include "game/cameras/CameraMover.h"
#include "engine/core/GameObject.h"

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

namespace tv {

void CameraMover::Reflect(Reflector<CameraMover>& r) {
  TV_FIELD(r, agent);
  TV_FIELD(r, target);
}

void CameraMover::Update() {
  if (!agent || !target) return;
  agent->SetDestination(target->position());
}

}  // namespace tv
