/*
 * Start sets the first destination, and Update polls the agent and sets another whenever the
 * current one is nearly reached.
 */
#include "game/openworld/CustomAI.h"
#include "engine/core/GameObject.h"

#include "engine/nav/NavMeshAgent.h"

namespace tv {

void CustomAI::Reflect(Reflector<CustomAI>& r) {
  TV_FIELD(r, agent);
  TV_FIELD(r, NextWaypointDistance);
  TV_FIELD(r, points);
  TV_FIELD(r, destPoint);
  TV_OP(r, GotoNextPoint);
}

void CustomAI::Start() {
  agent = GetComponent<NavMeshAgent>();
  // Walks through its waypoints without slowing down.
  if (agent) agent->autoBraking = false;
  GotoNextPoint();
}

void CustomAI::GotoNextPoint() {
  if (!agent) return;
  agent->SetDestination(transform->position() + Vector3(0, 0, NextWaypointDistance));
}

void CustomAI::Update() {
  // A pending path is ruled out first, since its remaining distance is not yet meaningful.
  if (agent && !agent->pathPending() && agent->remainingDistance() < 0.5f) GotoNextPoint();
}

}  // namespace tv
