/*
 * Decides in each LateUpdate which wheel slots smoke, and starts or stops their particle systems
 * when that changes. Slot i pairs wheel i with emitter i, and either may be absent. The slot count
 * is the length of colors_, and SetColor grows emitting_ along with it, so the loop can index
 * both.
 */
#include "platform/vehicle/TyreSmoke.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {

void TyreSmoke::Reflect(Reflector<TyreSmoke>& r) {
  TV_FIELD(r, minSkid);
  TV_FIELD(r, minSpeed);
  r.Property("color", &TyreSmoke::firstColor, &TyreSmoke::SetSmokeColor);
  r.Property("slotCount", &TyreSmoke::slotCount);
  r.Property("previewing", &TyreSmoke::previewing, &TyreSmoke::SetPreview);
  TV_OP(r, Preview);
  TV_OP(r, SetSmokeColor);
}

Color TyreSmoke::color(int slot) const {
  if (slot < 0 || slot >= slotCount()) return Color::white();
  return colors_[static_cast<size_t>(slot)];
}

void TyreSmoke::SetColor(int slot, const Color& c) {
  // Caps the list at 64 slots, so a stray index can't make it grow without limit.
  if (slot < 0 || slot > 63) return;
  if (slot >= slotCount()) {
    colors_.resize(static_cast<size_t>(slot) + 1, Color::white());
    emitting_.resize(colors_.size(), false);
  }
  colors_[static_cast<size_t>(slot)] = c;
  if (static_cast<size_t>(slot) < emitters.size())
    if (ParticleSystem* ps = emitters[static_cast<size_t>(slot)].get()) ps->main.startColor = c;
}

bool TyreSmoke::emitting(int slot) const {
  return slot >= 0 && slot < static_cast<int>(emitting_.size()) &&
         emitting_[static_cast<size_t>(slot)];
}

void TyreSmoke::SetPreview(bool on) { preview_ = on; }

void TyreSmoke::Start() {
  car_ = GetComponent<CarController>();
  if (CarController* car = car_.get()) {
    const int n = static_cast<int>(car->wheels().size());
    // Writing the last slot's own colour back grows the list without touching colours already set:
    // with slot 0 coloured and four wheels, color(3) is white and slots 1 to 3 are filled with
    // white.
    if (slotCount() < n) SetColor(n - 1, color(n - 1));
  }
}

void TyreSmoke::LateUpdate() {
  CarController* car = car_.get();
  static const std::vector<WheelCollider*> none;
  // The static empty list gives the reference something to bind to when there is no car; a preview
  // still works then.
  const std::vector<WheelCollider*>& wheels = car ? car->wheels() : none;
  for (int i = 0; i < slotCount(); ++i) {
    bool on = preview_;
    if (!on && car && i < static_cast<int>(wheels.size())) {
      const WheelState& s = wheels[static_cast<size_t>(i)]->state();
      on = s.grounded && s.skid >= minSkid && car->speed() >= minSpeed;
    }
    const bool was = emitting_[static_cast<size_t>(i)];
    emitting_[static_cast<size_t>(i)] = on;
    // The new state is stored before this test, so emitting() is also right for a slot without an
    // emitter.
    if (on == was || static_cast<size_t>(i) >= emitters.size()) continue;
    if (ParticleSystem* ps = emitters[static_cast<size_t>(i)].get()) {
      if (on)
        ps->Play();
      else
        ps->Stop();
    }
  }
}

}  // namespace tv
