#pragma once
#include "engine/core/Component.h"

namespace tv {

// On a pedestrian: the player's touch swaps the walking model for a ragdoll that falls where it
// stands. A spare ragdoll is made at that moment, so the pedestrian, shown again, can fall again.
class RagdollSwitcher : public MonoBehaviour {
  TV_CLASS(RagdollSwitcher, MonoBehaviour)
 public:
  static void Reflect(Reflector<RagdollSwitcher>& r);

  Ref<GameObject> NoramlPed;
  Ref<GameObject> RagdollPed;  // inactive until used
  Ref<GameObject> RagdollClone;

  void OnEnable() override;
  void OnTriggerEnter(Collider* other) override;

  void Switch();
  void ResetRagdollAndObjects();
};

}  // namespace tv
