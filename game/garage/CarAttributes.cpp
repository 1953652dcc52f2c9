#include "game/garage/CarAttributes.h"

namespace tv {

void CarAttributes::Reflect(Reflector<CarAttributes>& r) {
  TV_FIELD(r, BodyMaterial);
  TV_FIELD(r, BodyDestroyedMaterial);
  r.Field("CoinsPrice", &CarAttributes::CoinsPrice)
      .Field("HealthPoints", &CarAttributes::HealthPoints)
      .Field("DummyHealthPoints", &CarAttributes::DummyHealthPoints)
      .Field("DummyMaxSpeed", &CarAttributes::DummyMaxSpeed)
      .Field("UnlockedByDefault", &CarAttributes::UnlockedByDefault)
      .Field("CanCustomizeColor", &CarAttributes::CanCustomizeColor)
      .Field("BrakeFlare", &CarAttributes::BrakeFlare);
  r.Op("BrakeOn", &CarAttributes::BrakeOn).Op("BrakeOff", &CarAttributes::BrakeOff);
}

// A model without a brake lamp simply has nothing to light.
void CarAttributes::OnEnable() { BrakeOff(); }

void CarAttributes::BrakeOn() {
  if (BrakeFlare) BrakeFlare->SetActive(true);
}

void CarAttributes::BrakeOff() {
  if (BrakeFlare) BrakeFlare->SetActive(false);
}

}  // namespace tv
