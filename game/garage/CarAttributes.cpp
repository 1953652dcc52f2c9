/*
 * Publishes a car model's figures and paints to reflection and switches its brake lamp. Enabling
 * the model puts the lamp out, so a car hidden while braking does not come back with it lit.
 */
#include "game/garage/CarAttributes.h"

#include "engine/core/GameObject.h"

namespace tv {

void CarAttributes::Reflect(Reflector<CarAttributes>& r) {
  TV_FIELD(r, BodyMaterial);
  TV_FIELD(r, BodyDestroyedMaterial);
  TV_FIELD(r, CoinsPrice);
  TV_FIELD(r, HealthPoints);
  TV_FIELD(r, DummyHealthPoints);
  TV_FIELD(r, DummyMaxSpeed);
  TV_FIELD(r, UnlockedByDefault);
  TV_FIELD(r, CanCustomizeColor);
  TV_FIELD(r, BrakeFlare);
  TV_OP(r, BrakeOn);
  TV_OP(r, BrakeOff);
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
