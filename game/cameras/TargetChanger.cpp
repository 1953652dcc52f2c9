/*
 * Switches the showcase camera between two behaviours on the same object, CameraMover and
 * SmoothFollow. A part button swaps them at once, while the main car button first changes the
 * target and leaves the swap back to the delayed doThis.
 */
#include "game/cameras/TargetChanger.h"

#include "engine/core/GameObject.h"
#include "game/cameras/CameraMover.h"
#include "game/cameras/SmoothFollow.h"

namespace tv {

void TargetChanger::Reflect(Reflector<TargetChanger>& r) {
  TV_FIELD(r, Tyre);
  TV_FIELD(r, Headlight);
  TV_FIELD(r, Spoiler);
  TV_FIELD(r, Plate);
  TV_FIELD(r, MainCar);
  TV_OP(r, TyreBtn);
  TV_OP(r, HeadlightBtn);
  TV_OP(r, SpoilerBtn);
  TV_OP(r, PlateBtn);
  TV_OP(r, MainCarBtn);
  TV_OP(r, doThis);
}

void TargetChanger::LookAt(const Ref<Transform>& part) {
  if (auto* mover = GetComponent<CameraMover>()) mover->SetEnabled(false);
  if (auto* follow = GetComponent<SmoothFollow>()) {
    follow->SetEnabled(true);
    follow->newTarget = part;
  }
}

void TargetChanger::MainCarBtn() {
  if (auto* follow = GetComponent<SmoothFollow>()) follow->newTarget = MainCar;
  // SmoothFollow stays on during the wait so that it can turn to MainCar. The call goes by name,
  // so renaming doThis means changing this string.
  Invoke("doThis", 2.0f);
}

void TargetChanger::doThis() {
  if (auto* mover = GetComponent<CameraMover>()) mover->SetEnabled(true);
  if (auto* follow = GetComponent<SmoothFollow>()) follow->SetEnabled(false);
}

}  // namespace tv
