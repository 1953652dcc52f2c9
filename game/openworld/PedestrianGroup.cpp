#include "game/openworld/PedestrianGroup.h"
#include "engine/core/GameObject.h"

#include "engine/nav/NavMeshAgent.h"
#include "game/openworld/CustomAI.h"

namespace tv {

void PedestrianGroup::Reflect(Reflector<PedestrianGroup>& r) { TV_OP(r, ResetWalkers); }

// Where the scene placed them, before anyone has walked.
void PedestrianGroup::Start() {
  starts_.clear();
  for (CustomAI* w : gameObject->GetComponentsInChildren<CustomAI>(true))
    starts_.push_back({w, w->transform->position(), w->transform->rotation()});
}

void PedestrianGroup::OnEnable() {
  // Before the first start everyone is where the scene put them.
  if (started()) ResetWalkers();
}

void PedestrianGroup::ResetWalkers() {
  for (const Home& s : starts_) {
    if (!s.walker) continue;
    Transform* t = s.walker->transform;
    if (auto* agent = s.walker->GetComponent<NavMeshAgent>()) {
      agent->Warp(s.position);
    } else {
      t->SetPosition(s.position);
    }
    t->SetRotation(s.rotation);
  }
}

}  // namespace tv
