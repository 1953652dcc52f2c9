#pragma once
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace tv {

// A car model's fixed figures (price, health, the garage bar figures), its body paints and its
// brake lamp.
class CarAttributes : public MonoBehaviour {
  TV_CLASS(CarAttributes, MonoBehaviour)
 public:
  static void Reflect(Reflector<CarAttributes>& r);

  int CoinsPrice = 0;
  int HealthPoints = 0;
  int DummyHealthPoints = 0;  // shown on the garage health bar
  int DummyMaxSpeed = 0;      // shown on the garage speed bar
  bool UnlockedByDefault = false;
  bool CanCustomizeColor = false;
  // The body's paint, intact and wrecked: shared assets, so a colour set on one shows on every
  // renderer of the model that uses it.
  Material BodyMaterial;
  Material BodyDestroyedMaterial;
  Ref<GameObject> BrakeFlare;  // optional

  void OnEnable() override;
  void BrakeOn();
  void BrakeOff();
};

}  // namespace tv
