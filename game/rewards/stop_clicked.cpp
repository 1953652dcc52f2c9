/*
 * Switches between two states: enabling the object turns its box collider off and plays its tween,
 * while stop_click turns the collider on and pauses the tween; a missing component is skipped.
 */
#include "game/rewards/stop_clicked.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "platform/packages/TweenPlayer.h"

namespace tv {

void stop_clicked::Reflect(Reflector<stop_clicked>& r) { TV_OP(r, stop_click); }

void stop_clicked::OnEnable() {
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (auto* tween = GetComponent<TweenPlayer>()) tween->Play();
}

void stop_clicked::stop_click() {
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
  if (auto* tween = GetComponent<TweenPlayer>()) tween->Pause();
}

}  // namespace tv
