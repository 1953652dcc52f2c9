#include "game/openworld/RagdollSwitcher.h"
#include "engine/core/GameObject.h"

#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"

namespace tv {

void RagdollSwitcher::Reflect(Reflector<RagdollSwitcher>& r) {
  TV_FIELD(r, NoramlPed);
  TV_FIELD(r, RagdollPed);
  TV_FIELD(r, RagdollClone);
  TV_OP(r, Switch);
  TV_OP(r, ResetRagdollAndObjects);
}

void RagdollSwitcher::OnEnable() { ResetRagdollAndObjects(); }

void RagdollSwitcher::OnTriggerEnter(Collider* other) {
  if (other && other->CompareTag("Player")) Switch();
}

void RagdollSwitcher::Switch() {
  if (NoramlPed) NoramlPed->SetActive(false);
  if (RagdollPed) {
    Transform* rt = RagdollPed->transform();
    RagdollClone = Instantiate(RagdollPed.get(), rt->position(), rt->rotation(), transform);
    // The used ragdoll stays where it falls; the walker it came from may walk on.
    rt->SetParent(nullptr, true);
    RagdollPed->SetActive(true);
  }
  // Fires once: the pedestrian's own box trigger goes off.
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void RagdollSwitcher::ResetRagdollAndObjects() {
  if (!RagdollClone) return;
  RagdollPed = RagdollClone;
  if (NoramlPed) NoramlPed->SetActive(true);
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
}

}  // namespace tv
