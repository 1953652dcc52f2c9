#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace tv {

class CarController;
class ParticleSystem;

// Smoke from sliding tyres: one slot per wheel of the car, each with its colour and, when the
// scene gives one, a particle system it starts and stops. A preview smokes all slots standing
// still.
class TyreSmoke : public MonoBehaviour {
  TV_CLASS(TyreSmoke, MonoBehaviour)
 public:
  static void Reflect(Reflector<TyreSmoke>& r);

  float minSkid = 0.25f;                      // how much a tyre must slide to smoke
  float minSpeed = 15.0f;                     // km/h
  std::vector<Ref<ParticleSystem>> emitters;  // per slot, optional

  int slotCount() const { return static_cast<int>(colors_.size()); }
  Color color(int slot) const;
  void SetColor(int slot, const Color& c);  // grows the slot list as needed
  Color firstColor() const { return color(0); }
  void SetSmokeColor(Color c) { SetColor(0, c); }
  bool emitting(int slot) const;
  bool previewing() const { return preview_; }
  void SetPreview(bool on);
  void Preview() { SetPreview(true); }

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<Color> colors_;
  std::vector<bool> emitting_;
  bool preview_ = false;
  Ref<CarController> car_;  // on the same object, taken once
};

}  // namespace tv
