#include "game/garage/CarBodiesHolder.h"

namespace tv {

void CarBodiesHolder::Reflect(Reflector<CarBodiesHolder>& r) {
  TV_FIELD(r, Wheels);
  r.Field("NormalBody", &CarBodiesHolder::NormalBody)
      .Field("DamagedBody", &CarBodiesHolder::DamagedBody)
      .Field("CarExitChecker", &CarBodiesHolder::CarExitChecker);
  r.Op("SwitchFromNormalToDamaged", &CarBodiesHolder::SwitchFromNormalToDamaged)
      .Op("SwitchFromDamagedToNormal", &CarBodiesHolder::SwitchFromDamagedToNormal);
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
