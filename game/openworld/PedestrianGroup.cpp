#include "game/openworld/PedestrianGroup.h"

#include "engine/nav/NavMeshAgent.h"
#include "game/openworld/CustomAI.h"

namespace tv {

void PedestrianGroup::Reflect(Reflector<PedestrianGroup>& r) { TV_OP(r, ResetWalkers); }

void PedestrianGroup::Awake() {
  starts_.clear();
  for (CustomAI* w : gameObject->GetComponentsInChildren<CustomAI>(true))
    starts_.push_back({w, w->transform->position(), w->transform->rotation()});
}

void PedestrianGroup::OnEnable() {
  // The first enable is the scene starting: everyone is at the start already.
  if (enabledOnce_) ResetWalkers();
  enabledOnce_ = true;
}

void PedestrianGroup::ResetWalkers() {
  for (const Start& s : starts_) {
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
