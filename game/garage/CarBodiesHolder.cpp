#include "game/garage/CarBodiesHolder.h"

#include "engine/core/GameObject.h"

namespace tv {

void CarBodiesHolder::Reflect(Reflector<CarBodiesHolder>& r) {
  TV_FIELD(r, Wheels);
  TV_FIELD(r, NormalBody);
  TV_FIELD(r, DamagedBody);
  TV_FIELD(r, CarExitChecker);
  TV_OP(r, SwitchFromNormalToDamaged);
  TV_OP(r, SwitchFromDamagedToNormal);
}

// The newest car wins: a spawned player car takes over from the garage or parked copy before it.
void CarBodiesHolder::Start() { ClaimInstance(instance, this, InstancePolicy::NewestWins); }

void CarBodiesHolder::SwitchFromNormalToDamaged() {
  if (NormalBody) NormalBody->SetActive(false);
  if (DamagedBody) DamagedBody->SetActive(true);
}

void CarBodiesHolder::SwitchFromDamagedToNormal() {
  if (DamagedBody) DamagedBody->SetActive(false);
  if (NormalBody) NormalBody->SetActive(true);
}

}  // namespace tv
