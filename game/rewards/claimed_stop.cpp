/*
 * Switches between a sweeping arrow with its collider off and a paused arrow with its collider on.
 */
#include "game/rewards/claimed_stop.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "platform/packages/TweenPlayer.h"

namespace tv {

void claimed_stop::Reflect(Reflector<claimed_stop>& r) { TV_OP(r, stoper); }

void claimed_stop::OnEnable() {
  // With the collider on, the sweeping arrow would trigger each segment it crosses.
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (auto* tween = GetComponent<TweenPlayer>()) tween->Play();
}

void claimed_stop::stoper() {
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
  if (auto* tween = GetComponent<TweenPlayer>()) tween->Pause();
}

}  // namespace tv
