/*
 * Turns the arrow's contact with a segment into an ad offer that multiplies the cash on the result
 * screen. OnTriggerEnter lights the segment and picks a grant by its name; after the ad, the grant
 * calls the matching method of MiniGameController through Multiply. Both a grant and a gap end in
 * StartClosing, which hides the panel.
 */
#include "game/rewards/spin_reward_claim.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/MiniGameController.h"
#include "game/monetisation/AdManager.h"
#include "game/rewards/MultiplierSegment.h"

namespace tv {
namespace {
constexpr float kCloseDelay = 0.5f;
}  // namespace

void spin_reward_claim::Reflect(Reflector<spin_reward_claim>& r) {
  TV_FIELD(r, spin_panel);
  TV_FIELD(r, AdsHandler);
  TV_OP(r, _2rew);
  TV_OP(r, _3rew);
  TV_OP(r, _1rew);
}

void spin_reward_claim::OnEnable() { multiplier_segment::Unlight(lit_); }

void spin_reward_claim::Start() { AdsHandler = FindObjectOfType<AdManager>(); }

void spin_reward_claim::OnTriggerEnter(Collider* other) {
  GameObject* segment = other->gameObject;
  if (GameObject* lit = multiplier_segment::Light(segment)) lit_ = lit;
  void (spin_reward_claim::*grant)() = nullptr;
  switch (multiplier_segment::Multiplier(segment->name())) {
    case 2:
      grant = &spin_reward_claim::_2rew;
      break;
    case 3:
      grant = &spin_reward_claim::_3rew;
      break;
    case 4:
      // The name _1rew belongs to the segment "4" and leads to _Four_x.
      grant = &spin_reward_claim::_1rew;
      break;
    default:
      // A gap multiplies nothing and closes after the same wait as a grant.
      StartClosing();
      return;
  }
  if (!AdsHandler) return;
  Ref<spin_reward_claim> self(this);
  AdsHandler->ShowRewardedAd([self, grant] {
    if (self) (self.get()->*grant)();
  });
}

// The result screen owns the earned cash: it multiplies, shows and pays it.
void spin_reward_claim::Multiply(void (MiniGameController::*times)()) {
  if (MiniGameController* result = MiniGameController::Instance.get()) (result->*times)();
  // Runs even when there is no result screen, so the panel does not stay open.
  StartClosing();
}

void spin_reward_claim::_2rew() { Multiply(&MiniGameController::_two_x); }
void spin_reward_claim::_3rew() { Multiply(&MiniGameController::_three_x); }
void spin_reward_claim::_1rew() { Multiply(&MiniGameController::_Four_x); }

void spin_reward_claim::StartClosing() {
  // The ad may return with this object inactive, where a coroutine cannot run, so the panel is
  // then hidden without the wait.
  if (gameObject->activeInHierarchy())
    StartCoroutine(CloseAfterWait());
  else if (spin_panel)
    spin_panel->SetActive(false);
}

Routine spin_reward_claim::CloseAfterWait() {
  co_await WaitForSeconds{kCloseDelay};
  if (spin_panel) spin_panel->SetActive(false);
}

}  // namespace tv
