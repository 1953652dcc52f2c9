/*
 * Turns the arrow's contact with a segment into an ad offer and a cash bonus. OnTriggerEnter
 * lights the segment and picks a grant by its name, and the ad's callback runs that grant. The
 * three grants all go through Pay, which adds the bonus and closes the panel after a short wait.
 */
#include "game/rewards/reward_triger.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "game/rewards/MultiplierSegment.h"

namespace tv {
namespace {
constexpr int kBonus = 200;  // the same for every segment
constexpr float kCloseDelay = 0.5f;
}  // namespace

void reward_triger::Reflect(Reflector<reward_triger>& r) {
  TV_FIELD(r, spin_panel);
  TV_FIELD(r, handler);
  TV_OP(r, rewar_2x);
  TV_OP(r, rewar_3x);
  TV_OP(r, rewar_4x);
}

void reward_triger::OnEnable() { multiplier_segment::Unlight(lit_); }

void reward_triger::Start() {
  ClaimInstance(instance, this, InstancePolicy::NewestWins);
  handler = FindObjectOfType<AdManager>();
}

void reward_triger::OnTriggerEnter(Collider* other) {
  GameObject* segment = other->gameObject;
  // Remembered so that OnEnable can darken it when the panel opens again.
  if (GameObject* lit = multiplier_segment::Light(segment)) lit_ = lit;
  void (reward_triger::*grant)() = nullptr;
  switch (multiplier_segment::Multiplier(segment->name())) {
    case 2:
      grant = &reward_triger::rewar_2x;
      break;
    case 3:
      grant = &reward_triger::rewar_3x;
      break;
    case 4:
      grant = &reward_triger::rewar_4x;
      break;
    // A gap closes the panel at once, with no ad and no bonus.
    default:
      if (spin_panel) spin_panel->SetActive(false);
      return;
  }
  if (!handler) return;
  Ref<reward_triger> self(this);
  handler->ShowRewardedAd([self, grant] {
    if (self) (self.get()->*grant)();
  });
}

void reward_triger::Pay() {
  if (PlayerInventory* inv = PlayerInventory::Instance.get()) inv->UpdateCash(kBonus);
  // A coroutine needs an active object to run on; if the panel was hidden during the ad, it is
  // closed directly.
  if (gameObject->activeInHierarchy())
    StartCoroutine(CloseAfterWait());
  else if (spin_panel)
    spin_panel->SetActive(false);
}

void reward_triger::rewar_2x() { Pay(); }
void reward_triger::rewar_3x() { Pay(); }
void reward_triger::rewar_4x() { Pay(); }

Routine reward_triger::CloseAfterWait() {
  co_await WaitForSeconds{kCloseDelay};
  if (spin_panel) spin_panel->SetActive(false);
}

}  // namespace tv
